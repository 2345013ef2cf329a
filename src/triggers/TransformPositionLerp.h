// Makes this node follow a bone of a humanoid: the position eases onto the
// bone (plus an offset) with a speed that ramps up over the first second,
// the rotation follows the humanoid's root at once; optionally the node is
// parented under the humanoid while it follows. Ticked by the hub.
#pragma once

#include "core/UpdateOptimizer.h"
#include "platform/animation/HumanBones.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
}

namespace triggers {

class TransformPositionLerp : public core::TickedByHub<platform::Behaviour> {
 public:
  bool IsPlayer = false;
  bool MakeChild = false;
  platform::Ref<platform::Animator> m_Animator;
  platform::HumanBone BoneToFollow = platform::HumanBone::Hips;
  platform::Vec3 PositionOffset{0};
  platform::Vec3 RotationOffset{0};
  bool LerpPosition = false;
  // Scene data that nothing reads.
  float PositionLerpSpeed = 2.0f;
  float PositionLerpTimer = 0;
  platform::Ref<platform::Transform> currentParent;
  float speed = 0;

  // Starts (true) or stops (false) following; every start ramps up from 0 again.
  void StartLerp(bool value);
  void TickUpdate() override;

 private:
  bool reportedMissingBone_ = false;
};

}  // namespace triggers
