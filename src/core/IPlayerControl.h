// What the hub needs of the player's input component: whether the player may
// steer, and where he is put back after falling off the world. The character
// layer's input manager implements it; the hub finds it on the player's object.
#pragma once

namespace platform {
class Transform;
}

namespace core {

class IPlayerControl {
 public:
  virtual ~IPlayerControl() = default;
  virtual void SetCanControl(bool value) = 0;
  // False while a conversation or a cutscene has taken the controls.
  virtual bool HasControl() const = 0;
  // The running mission's start node; null: where the scene placed the player.
  virtual void SetRestartPoint(platform::Transform* start) = 0;
};

}  // namespace core
