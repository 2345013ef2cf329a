// One set of IK hand targets and finger poses for an action: switched on and
// off by the action, or by its own enabled switch when not Manual. Drives the
// hand effectors of a full-body biped solver and two hand posers.
#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class FullBodyBipedIK;
class HandPoser;
class Transform;
}  // namespace platform

namespace triggers {
class TransformPositionLerp;
}

namespace character {

class StateIK : public platform::Behaviour {
 public:
  bool Manual = true;
  bool IsPlayer = false;
  platform::Ref<platform::FullBodyBipedIK> Body;
  bool EffectPostion = true;
  bool EffectRotation = false;
  platform::Ref<platform::Transform> RightHand;
  platform::Ref<platform::Transform> LeftHand;
  platform::Ref<platform::HandPoser> RightHandPoser;
  platform::Ref<platform::HandPoser> LeftHandPoser;
  platform::Ref<platform::Transform> RightHandPoseTransfrom;
  platform::Ref<platform::Transform> LeftHandPoseTransForm;

  // Weights 1 (on) or 0 (off) on the driven hand effectors; posers follow.
  void SetIk(bool status);
  // Off, and the node back where it was created.
  void Reset();

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::Ref<triggers::TransformPositionLerp> m_lerp;
  bool lerpLooked_ = false;
  platform::Vec3 DefaultPos{0};
  platform::Quat DefaultRot = platform::Identity();
};

}  // namespace character
