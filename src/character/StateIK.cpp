/*
 * Switches a set of hand targets and finger poses through SetIk, the one path that the enabled
 * switch and Reset share. Each call first seeks what it still lacks, the lerp and the player's
 * solver, then starts the lerp, weights the hands and sets the posers. OnCreated stores the pose
 * that Reset restores.
 */
#include "character/StateIK.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/ik/FullBodyBipedIK.h"
#include "platform/ik/HandPoser.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "triggers/TransformPositionLerp.h"

namespace character {

namespace {
void Drive(platform::IkEffector& effector, platform::Transform* target, const StateIK& ik, float weight) {
  effector.target = target;
  // A weight whose flag is off is left as it was, not zeroed.
  if (ik.EffectPostion) effector.positionWeight = weight;
  if (ik.EffectRotation) effector.rotationWeight = weight;
}

void Pose(platform::HandPoser& poser, platform::Transform* root, bool status) {
  poser.poseRoot = status ? root : nullptr;
  poser.SetEnabled(status);
}
}  // namespace

void StateIK::OnCreated() {
  DefaultPos = Node().Position();
  DefaultRot = Node().Rotation();
}

void StateIK::OnEnabled() {
  if (!Manual) SetIk(true);
}

void StateIK::OnDisabled() {
  if (!Manual) SetIk(false);
}

void StateIK::SetIk(bool status) {
  const float weight = status ? 1.0f : 0.0f;
  // Looked up a single time, even when there is none; the flag tells a missing lerp from one not
  // yet sought.
  if (!lerpLooked_) {
    m_lerp = GetComponent<triggers::TransformPositionLerp>();
    lerpLooked_ = true;
  }
  // Retried on each call until a solver turns up, as the player may not be known at first.
  if (IsPlayer && !Body) {
    if (auto hub = core::GameManager::_Instance.Get())
      if (platform::Animator* player = hub->Player.Get())
        Body = player->Owner().GetComponentInChildren<platform::FullBodyBipedIK>();
  }
  if (triggers::TransformPositionLerp* lerp = m_lerp.Get()) lerp->StartLerp(status);
  platform::FullBodyBipedIK* body = Body.Get();
  if ((LeftHand || RightHand) && !body) {
    // Only the hands need the solver; the posers below are still switched.
    platform::LogError("StateIK on " + Owner().Name() + " has hands but no Body to pin them with");
  } else {
    if (platform::Transform* left = LeftHand.Get()) Drive(body->leftHandEffector, left, *this, weight);
    if (platform::Transform* right = RightHand.Get()) Drive(body->rightHandEffector, right, *this, weight);
  }
  if (platform::HandPoser* poser = RightHandPoser.Get()) Pose(*poser, RightHandPoseTransfrom.Get(), status);
  if (platform::HandPoser* poser = LeftHandPoser.Get()) Pose(*poser, LeftHandPoseTransForm.Get(), status);
}

void StateIK::Reset() {
  SetIk(false);
  Node().SetPositionAndRotation(DefaultPos, DefaultRot);
}

}  // namespace character
