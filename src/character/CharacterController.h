// Humanoid locomotion shared by the player and the followers: a driver hands
// it a world-space move and a jump flag once per update; it probes the ground,
// turns and leans the character, feeds the animator, starts jumps and landings,
// and turns the animator's root motion into the body's velocity.
#pragma once

#include "core/MinMax.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class CapsuleCollider;
class GrounderFullBodyBiped;
class Rigidbody;
class Transform;
}  // namespace platform

namespace character {

class Grounder;

class CharacterController : public platform::Behaviour {
 public:
  platform::Ref<platform::Animator> m_Character;
  bool UseRootMotion = true;
  float m_WalkMovementSpeed = 2;
  core::MinMax m_RunMovementSpeed{2, 5};
  static constexpr core::MinMaxSliderAttribute kRunMovementSpeedSlider{2, 10};
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_JumpPower = 12;
  float m_AirMovementSpeed = 5;
  float m_RunDampThreshold = 0.5f;  // editor range 0.1 to 2
  float m_MoveSpeedMultiplier = 1;
  float m_AnimSpeedMultiplier = 1;
  float m_LeanAngle = 10;  // editor range 0 to 15
  platform::LayerMask ForwardMask;
  float ForwarCastHeight = 0;
  float ForwarCastDistance = 0;
  platform::Ref<Grounder> m_Grounder;
  float m_GravityMultiplier = 2;  // editor range 1 to 4
  float m_GroundCheckDistance = 0.2f;
  float m_GroundCheckDistanceOffset = 0.1f;
  platform::LayerMask GroundMask;
  platform::Ref<platform::Rigidbody> m_Rigidbody;
  platform::Ref<platform::Animator> m_Animator;
  bool m_IsGrounded = false;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  float m_RunAmount = 0;
  float m_OrigGroundCheckDistance = 0;
  float m_OrigGroundCheckOffsetDistance = 0;
  float m_AngleDiff = 0;
  platform::Vec3 m_GroundNormal{0};
  platform::Ref<platform::CapsuleCollider> m_Capsule;
  platform::Ref<platform::Transform> m_Transform;
  platform::Vec3 m_MoveDirection{0};
  platform::Ref<platform::GrounderFullBodyBiped> m_GrounderIK;
  bool m_Jumping = false;
  bool CanMoveForward = false;
  bool m_Strafing = false;
  bool Interacting = false;

  // `move`: world-space direction whose length is the demanded speed fraction
  // (1 or more is full); `jump`: a jump is asked for in this update.
  void Move(platform::Vec3 move, bool jump);
  // Nothing on ForwardMask within ForwarCastDistance along `moveDir`.
  bool CanMove(platform::Vec3 moveDir);

  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnRootMotion() override;

 private:
  void HandleGroundedMovement(bool jump);
  void HandleAirborneMovement();
  // The continuous force that makes gravity m_GravityMultiplier times normal.
  void AddExtraGravity();
  bool movedPerFrame_ = false;  // the driver calls Move in frame moments, not in physics steps
  void ApplyExtraTurnRotation();
  void SharpTurn();
  void Leaning(platform::Vec3 move);
  void UpdateAnimator(platform::Vec3 move);
  // How far below the root the probe reaches in this update.
  float ProbeReachBelow(const platform::Transform& node);

  // Where the root stood at the last probe, to tell how far the ground under it can have dropped.
  platform::Vec3 lastProbeAt_{0};
};

}  // namespace character
