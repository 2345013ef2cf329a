/*
 * StartLerp sets the following state and resets the ramp; TickUpdate then advances the timer,
 * finds the bone and moves the node. Without an animator or with following off, a tick changes
 * nothing, so the timer stands still too.
 */
#include "triggers/TransformPositionLerp.h"

#include <string>

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Clock.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace triggers {

void TransformPositionLerp::StartLerp(bool value) {
  if (IsPlayer && !m_Animator) m_Animator = core::GameManager::Instance()->Player;
  LerpPosition = value;
  if (MakeChild) {
    if (value) {
      // Remembered before the node moves under the humanoid, because stopping puts it back there.
      // A node without a parent leaves the earlier value in place.
      if (platform::Transform* parent = Node().Parent()) currentParent = parent;
      // With no humanoid there is nothing to hang on; the node stays where it is.
      if (platform::Animator* humanoid = m_Animator.Get()) Node().SetParent(&humanoid->Node(), true);
    } else if (platform::Transform* parent = currentParent.Get()) {
      Node().SetParent(parent, true);
    }
  }
  speed = 0;
  PositionLerpTimer = 0;
  reportedMissingBone_ = false;
}

void TransformPositionLerp::TickUpdate() {
  platform::Animator* humanoid = m_Animator.Get();
  if (!humanoid || !LerpPosition) return;
  const float dt = platform::Time::Delta();
  PositionLerpTimer += dt;
  // Speed grows with the timer: ticks of 0.02 s give speeds 20 and 40, so the blend below covers
  // 0.4, then 0.8 of the remaining distance.
  if (PositionLerpTimer < 100) speed = platform::Lerp(0.0f, 1000.0f, PositionLerpTimer);
  const platform::Transform* bone = humanoid->GetBoneTransform(BoneToFollow);
  if (!bone) {
    // Said once per start: the animator is no humanoid, or its avatar lacks the bone.
    if (!reportedMissingBone_)
      platform::LogError("TransformPositionLerp on " + Owner().Name() + ": " + humanoid->Owner().Name() +
                         " has no bone " + std::string(platform::HumanBoneName(BoneToFollow)) + " to follow");
    reportedMissingBone_ = true;
    return;
  }
  platform::Transform& node = Node();
  // The offset turns with the node's rotation from before this tick's update below.
  const platform::Vec3 target = bone->Position() + node.Rotation() * PositionOffset;
  node.SetPosition(platform::Lerp(node.Position(), target, dt * speed));
  node.SetRotation(humanoid->Node().Rotation() * platform::Euler(RotationOffset));
}

}  // namespace triggers
