// The full-body biped IK solver: effectors for the hands, the feet and the
// body that pull the limbs of a humanoid rig towards targets by weight,
// after the animator has posed it (late-frame moment).
#pragma once

#include "platform/math/Math.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class Transform;

// One goal of the solver: a target node to follow, or a position and
// rotation when there is none. An effector whose target has been destroyed
// pulls nowhere (rather than towards a stale position).
struct IkEffector {
  Ref<Transform> target;
  float positionWeight = 0;  // 0 to 1
  float rotationWeight = 0;  // 0 to 1
  Vec3 position{0};          // world goal used while no target is set
  Quat rotation = Identity();

  Vec3 GoalPosition() const;
  Quat GoalRotation() const;
  bool HasGoal() const { return !target.WasSet() || target; }
};

// The rig's bones the solver moves. A limb with a missing bone is left alone.
struct BipedBones {
  Ref<Transform> pelvis;
  Ref<Transform> leftUpperArm, leftForearm, leftHand;
  Ref<Transform> rightUpperArm, rightForearm, rightHand;
  Ref<Transform> leftThigh, leftCalf, leftFoot;
  Ref<Transform> rightThigh, rightCalf, rightFoot;
};

class FullBodyBipedIK final : public Behaviour {
 public:
  float IKPositionWeight = 1;  // master weight: scales every effector's weights
  IkEffector leftHandEffector;
  IkEffector rightHandEffector;
  IkEffector leftFootEffector;
  IkEffector rightFootEffector;
  IkEffector bodyEffector;  // moves the pelvis
  BipedBones references;

  // One solve of the current pose: body first, then feet, then hands.
  void Solve();
  void OnLateFrame() override { Solve(); }
};

}  // namespace platform
