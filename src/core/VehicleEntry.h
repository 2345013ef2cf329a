// The action button (E, or a controller's west or north button) gets the
// player into the player car when he stands by it, and out again at the
// driver's door once the car has all but stopped. Both go through the hub's
// Switch, as the missions' event lists do. The van has no button of its own:
// a mission's event lists put the player in it (and take him out).
//
// A vehicle obeys the keys only while the player sits in it, however he got
// in: the car or the van he drives (the one the vehicle camera follows) takes
// them, the other stands parked, brakes on. A vehicle he drives that has lain
// on its side or roof for `RightingDelay` seconds, all but still, is set back
// on its wheels where it lies, so an overturn never strands him.
//
// The button does nothing while the player has no control (a conversation or
// a cutscene has the keys), nor while the HUD's action button is up for a
// context binding: the key is that button's then.
#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class VehicleController;
}  // namespace platform

namespace core {

class GameManager;

class VehicleEntry : public platform::Behaviour {
 public:
  float Range = 3.5f;      // metres from the car's centre within which the button gets in
  float ExitSpeed = 2.5f;  // metres per second below which the button gets out
  float DoorOffset = 1.7f;  // metres beside the car's centre the player steps out at
  float RightingDelay = 3.0f;  // seconds on its side or roof before a driven vehicle is righted

  // What the button does now; false when it does nothing (too far, too fast, no room).
  bool Enter();
  bool Leave();

  // The vehicle the player sits in (the car or the van), or null on foot.
  static platform::GameObject* Driven(const GameManager& hub);

  void OnFrame() override;

 private:
  void Park(platform::GameObject& car);
  void Right(platform::GameObject& vehicle);
  // The vehicle driven at the last frame (none before the first).
  platform::ObjectId driven_{};
  bool started_ = false;
  bool contextShown_ = false;  // the HUD's action button was up at the last frame
  float overturned_ = 0;       // seconds the driven vehicle has lain on its side or roof
};

}  // namespace core
