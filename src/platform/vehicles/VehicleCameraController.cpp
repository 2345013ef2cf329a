/*
 * Settles a damped heading first, then builds both the node's goal and its aim point from that
 * heading, so the two swing together.
 */
#include "platform/vehicles/VehicleCameraController.h"

#include <cmath>

#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/vehicles/VehicleController.h"

namespace platform {

void VehicleCameraController::OnLateFrame() {
  const VehicleController* vehicle = target_.Get();
  if (!vehicle) return;
  const Transform& target = vehicle->Node();
  const Vec3 at = target.Position();
  const Vec3 forward = target.Forward();
  // Cleared only once there is a target, so a snap asked for without one stays pending.
  const bool snap = snap_;
  snap_ = false;
  const float dt = Time::Delta();

  // A vehicle pointing straight up or down has no heading: keep the last one.
  if (forward.x * forward.x + forward.z * forward.z > 1e-8f) {
    // Measured from +z towards +x: a forward of (1, 0, 0) gives 90 degrees.
    const float goal = std::atan2(forward.x, forward.z) * kRad2Deg;
    heading_ = snap ? goal : heading_ + DeltaAngle(heading_, goal) * DampFactor(rotationDamping, dt);
    heading_ = Repeat(heading_, 360.0f);
  }
  const Quat heading = AngleAxis(heading_, WorldUp());
  const Vec3 goal = at + heading * Vec3(0, height, -distance);
  Transform& node = Node();
  const Vec3 position = snap ? goal : Lerp(node.Position(), goal, DampFactor(positionDamping, dt));
  const Vec3 aim = at + heading * Vec3(0, lookHeight, lookAhead);
  const Vec3 toAim = aim - position;
  // Aims from the damped position, not the goal, so a lagging rig still faces the aim point; a
  // near-zero direction keeps the old rotation.
  node.SetPositionAndRotation(position, SqrMagnitude(toAim) > 1e-10f ? LookRotation(toAim) : node.Rotation());
}

}  // namespace platform
