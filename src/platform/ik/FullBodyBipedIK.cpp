/*
 * Pulls a humanoid's pelvis and limbs towards weighted goals, working on the pose already in the
 * bones. Each limb goes through the two-bone reach and then a turn of its end bone.
 */
#include "platform/ik/FullBodyBipedIK.h"

#include "platform/ik/TwoBoneIk.h"
#include "platform/scene/Transform.h"

namespace platform {

// A destroyed target also falls back to `position`, so callers must ask HasGoal first.
Vec3 IkEffector::GoalPosition() const { return target ? target->Position() : position; }
Quat IkEffector::GoalRotation() const { return target ? target->Rotation() : rotation; }

namespace {
void SolveLimb(const IkEffector& e, float master, const Ref<Transform>& upper, const Ref<Transform>& middle,
               const Ref<Transform>& end, Vec3 bendNormal) {
  if (!upper || !middle || !end || !e.HasGoal()) return;
  // Weights multiply: a master of 0.5 and an effector weight of 0.5 move the end a quarter of the
  // way.
  const float reach = Clamp01(master) * Clamp01(e.positionWeight);
  if (reach > 0) SolveTwoBone(*upper, *middle, *end, e.GoalPosition(), reach, bendNormal);
  // The turn comes after the reach, which rotates the bones above and would carry the end away
  // from its goal rotation.
  const float turn = Clamp01(master) * Clamp01(e.rotationWeight);
  if (turn > 0) end->SetRotation(Slerp(end->Rotation(), e.GoalRotation(), turn));
}
}  // namespace

void FullBodyBipedIK::Solve() {
  const BipedBones& r = references;
  const float master = Clamp01(IKPositionWeight);
  // Moving the pelvis after the limbs would drag solved hands and feet off their goals.
  if (r.pelvis && bodyEffector.HasGoal() && master * bodyEffector.positionWeight > 0)
    r.pelvis->SetPosition(
        Lerp(r.pelvis->Position(), bodyEffector.GoalPosition(), master * bodyEffector.positionWeight));
  // A straight limb bends about the character's right axis: knees forward, elbows back.
  const Vec3 right = Node().Right();
  SolveLimb(leftFootEffector, master, r.leftThigh, r.leftCalf, r.leftFoot, -right);
  SolveLimb(rightFootEffector, master, r.rightThigh, r.rightCalf, r.rightFoot, -right);
  SolveLimb(leftHandEffector, master, r.leftUpperArm, r.leftForearm, r.leftHand, right);
  SolveLimb(rightHandEffector, master, r.rightUpperArm, r.rightForearm, r.rightHand, right);
}

}  // namespace platform
