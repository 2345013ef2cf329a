// The action button (E, or a controller's west or north button) gets the
// player into the player car when he stands by it, and out again at the
// driver's door once the car has all but stopped. Both go through the hub's
// Switch, as the missions' event lists do. A car the player leaves stays
// parked where he left it, brakes on; it obeys the keys only while he sits in
// it, however he got in. The button does nothing while the player has no
// control (a conversation or a cutscene has the keys).
#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace core {

class VehicleEntry : public platform::Behaviour {
 public:
  float Range = 3.5f;      // metres from the car's centre within which the button gets in
  float ExitSpeed = 2.5f;  // metres per second below which the button gets out
  float DoorOffset = 1.7f;  // metres beside the car's centre the player steps out at

  // What the button does now; false when it does nothing (too far, too fast, no room).
  bool Enter();
  bool Leave();

  void OnFrame() override;

 private:
  void Park(platform::GameObject& car);
  int driving_ = -1;  // whether the player sat in the car at the last frame; -1 before the first
};

}  // namespace core
