#include "platform/ik/LookAtIK.h"

#include "platform/scene/Transform.h"

namespace platform {

namespace {
// Turns `bone` so its forward moves towards `goal` by `amount` of the way,
// never aiming more than `maxAngle` degrees off the character's forward.
void Aim(Transform& bone, Vec3 goal, float amount, Vec3 characterForward, float maxAngle) {
  if (amount <= 0) return;
  Vec3 dir = SafeNormalize(goal - bone.Position());
  if (SqrMagnitude(dir) == 0) return;
  const float off = AngleBetween(characterForward, dir);
  if (off > maxAngle && off > 0)
    dir = Slerp(Identity(), FromToRotation(characterForward, dir), maxAngle / off) * characterForward;
  const Quat turn = FromToRotation(bone.Forward(), dir);
  bone.SetRotation(Slerp(Identity(), turn, Clamp01(amount)) * bone.Rotation());
}
}  // namespace

Vec3 LookAtIK::Goal() const { return target ? target->Position() : position; }

void LookAtIK::Solve() {
  const float w = Clamp01(weight);
  if (w <= 0 || (target.WasSet() && !target)) return;
  const Vec3 goal = Goal();
  const Vec3 forward = Node().Forward();
  const float maxAngle = 180.0f * (1.0f - Clamp01(clampWeight));
  int bones = 0;
  for (const auto& b : spine) bones += b ? 1 : 0;
  // Each spine bone takes an even share of the body's part of the turn.
  for (const auto& b : spine)
    if (b) Aim(*b, goal, w * Clamp01(bodyWeight) / static_cast<float>(bones), forward, maxAngle);
  if (head) Aim(*head, goal, w * Clamp01(headWeight), forward, maxAngle);
  for (const auto& e : eyes)
    if (e) Aim(*e, goal, w * Clamp01(eyesWeight), forward, maxAngle);
}

}  // namespace platform
