/*
 * Tells the registry about the vehicle types by pairing string names with member pointers: first
 * the Wheel record, then the two components. Registration covers settings and a few operations,
 * while what VehicleController works out as it runs, such as throttle_, states_ and
 * placedPosition_, is left out.
 */
#include "platform/vehicles/VehiclesTypes.h"

#include "platform/content/Registry.h"
#include "platform/physics/LayerMask.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "platform/vehicles/VehicleController.h"

namespace platform {

void RegisterVehiclesTypes(Registry& registry) {
  // VehicleController's wheels field is a vector of this struct. A member added to Wheel gets no
  // entry here by itself; it needs its own Field line.
  registry.Record<Wheel>("Wheel")
      .Field("position", &Wheel::position)
      .Field("radius", &Wheel::radius)
      .Field("suspensionRestLength", &Wheel::suspensionRestLength)
      .Field("stiffness", &Wheel::stiffness)
      .Field("damping", &Wheel::damping)
      .Field("frictionSlip", &Wheel::frictionSlip)
      .Field("rollInfluence", &Wheel::rollInfluence)
      .Field("steer", &Wheel::steer)
      .Field("drive", &Wheel::drive)
      .Field("visual", &Wheel::visual);

  // SetInputEnabled is the one operation registered; SetInputs, which takes three floats, stays
  // reachable from C++ only through the class itself.
  registry.Component<VehicleController>("VehicleController")
      .Field("wheels", &VehicleController::wheels)
      .Field("maxMotorForce", &VehicleController::maxMotorForce)
      .Field("maxBrakeForce", &VehicleController::maxBrakeForce)
      .Field("rollingResistance", &VehicleController::rollingResistance)
      .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .Field("topSpeedKmh", &VehicleController::topSpeedKmh)
      .Field("inputEnabled", &VehicleController::inputEnabled)
      .Field("throttleAxis", &VehicleController::throttleAxis)
      .Field("steerAxis", &VehicleController::steerAxis)
      .Field("groundMask", &VehicleController::groundMask)
      .Op("SetInputEnabled", &VehicleController::SetInputEnabled);

  // The member target_ is registered without its underscore, so the registered name is "target".
  registry.Component<VehicleCameraController>("VehicleCameraController")
      .Field("target", &VehicleCameraController::target_)
      .Field("distance", &VehicleCameraController::distance)
      .Field("height", &VehicleCameraController::height)
      .Field("lookAhead", &VehicleCameraController::lookAhead)
      .Field("lookHeight", &VehicleCameraController::lookHeight)
      .Field("positionDamping", &VehicleCameraController::positionDamping)
      .Field("rotationDamping", &VehicleCameraController::rotationDamping)
      .Op("SetTarget", &VehicleCameraController::SetTarget)
      .Op("Snap", &VehicleCameraController::Snap);
}

}  // namespace platform
