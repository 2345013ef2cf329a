// A free-look virtual camera circling its follow target on a heading axis
// and a vertical axis that picks a height and radius between three rigs.
#pragma once

#include "platform/camera/CameraAxis.h"
#include "platform/camera/VirtualCamera.h"

namespace platform {

// One ring of the orbit: its height above the target and its radius.
struct OrbitRig {
  float height = 2.5f;
  float radius = 3;
};

class OrbitCamera final : public VirtualCamera {
 public:
  OrbitCamera();

  // Heading in degrees, world space: 0 stands behind the target looking
  // along +z, 90 looking along +x. Wraps within -180..180.
  CameraAxis horizontalAxis;
  // 0 the bottom rig, 0.5 the middle one, 1 the top one; clamps.
  CameraAxis verticalAxis;
  OrbitRig topRig{4.5f, 1.75f};
  OrbitRig middleRig{2.5f, 3};
  OrbitRig bottomRig{0.4f, 1.3f};

  // The offset from the target for the axes' current values.
  Vec3 OrbitOffset() const;

 protected:
  Vec3 ComputePosition(Vec3 current, float dt, bool snap) override;
  // Without a look-at target the camera looks at what it circles.
  Transform* AimTarget() const override;

 private:
  Vec3 tracked_{0};  // the damped follow point the orbit is centred on
};

}  // namespace platform
