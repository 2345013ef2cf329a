/*
 * Moves and turns a camera node toward its targets, one step per UpdateState call. That method
 * asks two virtual methods for the new position and the aim target, damps the rotation itself and
 * stores the pose in state_. Enabling joins the engine's rig and requests a snap, so the first
 * step after it ignores damping.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraRig.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
// ln(100): the exponent that leaves 1% of a distance after `damping` seconds.
constexpr float kDampRate = 4.60517019f;

Quat HeadingOf(const Transform& node) {
  Vec3 forward = node.Forward();
  forward.y = 0;
  // A target looking straight up or down has no heading, so the offset is then taken along the
  // world axes.
  if (SqrMagnitude(forward) < 1e-10f) return Identity();
  return LookRotation(forward);
}
}  // namespace

float DampFactor(float damping, float dt) {
  if (!(damping > 0)) return 1;
  if (!(dt > 0)) return 0;
  // With damping 0.5, one step of 0.5 covers 0.99; two of 0.25 cover 0.9 each and leave the same
  // 1%.
  return 1 - std::exp(-kDampRate * dt / damping);
}

void VirtualCamera::OnEnabled() {
  snap_ = true;
  hasTracked_ = false;
  physicsDriven_ = false;
  CameraRig::Of(Engine::Current()).Add(*this);
}

void VirtualCamera::OnDisabled() {
  if (CameraRig* rig = CameraRig::Find(Engine::Current())) rig->Remove(*this);
}

Transform* VirtualCamera::AimTarget() const { return lookAt.Get(); }

Vec3 VirtualCamera::ComputePosition(Vec3 current, float dt, bool snap) {
  const Transform* target = follow.Get();
  if (!target) return current;
  Vec3 offset = followOffset;
  switch (followSpace) {
    case FollowSpace::Target: offset = target->Rotation() * followOffset; break;
    case FollowSpace::TargetHeading: offset = HeadingOf(*target) * followOffset; break;
    case FollowSpace::World: break;
  }
  const Vec3 goal = target->Position() + offset;
  return snap ? goal : Lerp(current, goal, DampFactor(followDamping, dt));
}

void VirtualCamera::UpdateState(float dt) {
  Transform& node = Node();
  const bool snap = snap_;
  snap_ = false;
  const Vec3 position = ComputePosition(node.Position(), dt, snap);
  Quat rotation = node.Rotation();
  if (const Transform* target = AimTarget()) {
    Vec3 aim = target->Position();
    if (lookAtOffset != Vec3(0)) aim += target->Rotation() * lookAtOffset;
    // Measured from the new position, so the position must be computed first.
    const Vec3 toAim = aim - position;
    // Standing on the aim point gives no direction: keep the last one.
    if (SqrMagnitude(toAim) > 1e-10f) {
      const Quat goal = LookRotation(toAim);
      rotation = snap ? goal : Slerp(rotation, goal, DampFactor(aimDamping, dt));
    }
  }
  node.SetPositionAndRotation(position, rotation);
  state_ = {position, Normalized(rotation), fieldOfView};
}

}  // namespace platform
