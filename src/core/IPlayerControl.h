// What the hub needs of the player's input component: whether the player may
// steer. The character layer's input manager implements it; the hub finds it
// on the player's object.
#pragma once

namespace core {

class IPlayerControl {
 public:
  virtual ~IPlayerControl() = default;
  virtual void SetCanControl(bool value) = 0;
};

}  // namespace core
