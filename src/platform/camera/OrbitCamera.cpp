/*
 * Places a camera on a ring around its follow target. Each step advances both axes, damps the
 * ring's centre toward the target and adds the undamped offset the axes give. The base class's
 * UpdateState calls in here for the position and the aim target, then turns the node.
 */
#include "platform/camera/OrbitCamera.h"

#include "platform/scene/Transform.h"

namespace platform {

OrbitCamera::OrbitCamera() {
  horizontalAxis.value = 0;
  horizontalAxis.minValue = -180;
  horizontalAxis.maxValue = 180;
  horizontalAxis.wrap = true;
  horizontalAxis.maxSpeed = 300;
  verticalAxis.value = 0.5f;
  verticalAxis.minValue = 0;
  verticalAxis.maxValue = 1;
  verticalAxis.wrap = false;
  verticalAxis.maxSpeed = 2;
}

Vec3 OrbitCamera::OrbitOffset() const {
  const float v = Clamp01(verticalAxis.value);
  const OrbitRig& low = v < 0.5f ? bottomRig : middleRig;
  const OrbitRig& high = v < 0.5f ? middleRig : topRig;
  // With v = 0.75 and the default rigs, t is 0.5 between middle and top: height 3.5, radius 2.375.
  const float t = v < 0.5f ? v * 2 : (v - 0.5f) * 2;
  const float height = LerpUnclamped(low.height, high.height, t);
  const float radius = LerpUnclamped(low.radius, high.radius, t);
  return Euler(0, horizontalAxis.value, 0) * Vec3(0, height, -radius);
}

Vec3 OrbitCamera::ComputePosition(Vec3 current, float dt, bool snap) {
  horizontalAxis.Update(dt);
  verticalAxis.Update(dt);
  const Transform* target = follow.Get();
  if (!target) return current;
  // Damping lags the centre only; turning the axes moves the camera at once.
  const Vec3 goal = target->Position();
  tracked_ = snap ? goal : Lerp(tracked_, goal, DampFactor(followDamping, dt));
  return tracked_ + OrbitOffset();
}

Transform* OrbitCamera::AimTarget() const {
  if (Transform* t = lookAt.Get()) return t;
  return follow.Get();
}

}  // namespace platform
