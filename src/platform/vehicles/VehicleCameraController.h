// A chase rig for vehicles: after the frame's physics it puts its node behind
// and above one vehicle, swinging round with the vehicle's heading and aiming
// a little ahead of it, so that a camera on or below the node sees the vehicle.
#pragma once

#include "platform/math/Math.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class Registry;
class VehicleController;
void RegisterVehiclesTypes(Registry& registry);

class VehicleCameraController final : public Behaviour {
 public:
  float distance = 6;     // behind the vehicle, along its heading
  float height = 2.5f;    // above the vehicle's node
  float lookAhead = 3;    // the aim point is this far ahead of the vehicle
  float lookHeight = 1;   // and this high above its node
  // Seconds to cover 99% of the way to the place behind the vehicle, and of
  // the turn to its heading; 0 keeps up rigidly.
  float positionDamping = 0.3f;
  float rotationDamping = 0.5f;

  // The vehicle to follow from the next frame on; null stops following and
  // the rig stays where it is.
  void SetTarget(VehicleController* vehicle) { target_ = vehicle; }
  VehicleController* Target() const { return target_.Get(); }
  // The next update goes straight behind the target; the rig does this by
  // itself on its first update after being enabled.
  void Snap() { snap_ = true; }

  void OnEnabled() override { snap_ = true; }
  void OnLateFrame() override;

 private:
  friend void RegisterVehiclesTypes(Registry& registry);
  Ref<VehicleController> target_;
  float heading_ = 0;  // degrees about +y that the rig stands behind
  bool snap_ = true;
};

}  // namespace platform
