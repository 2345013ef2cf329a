#include "character/CharacterController.h"

#include <cmath>
#include <span>

#include "character/Grounder.h"
#include "core/ASMethods.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/ik/GrounderFullBodyBiped.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DebugDraw.h"
#include "platform/scene/GameObject.h"

namespace character {

namespace {

using platform::RigidbodyConstraints;
using platform::Vec3;

// Parameter ids, hashed once: Move runs every update for every humanoid.
const int kJumping = platform::Animator::StringToHash("Jumping");
const int kInteracting = platform::Animator::StringToHash("Interacting");
const int kWalk = platform::Animator::StringToHash("Walk");
const int kTurn = platform::Animator::StringToHash("Turn");
const int kRun = platform::Animator::StringToHash("Run");
const int kOnGround = platform::Animator::StringToHash("OnGround");
const int kCanMove = platform::Animator::StringToHash("CanMove");
const int kJumpHeight = platform::Animator::StringToHash("JumpHeight");
const int kJumpForward = platform::Animator::StringToHash("JumpForward");
const int kAngleDeltaRad = platform::Animator::StringToHash("AngleDeltaRad");

constexpr float kParameterDamping = 0.1f;
constexpr float kStateFade = 0.1f;
// "Run" rests here below the run threshold: the walking end of the locomotion blend.
constexpr float kWalkRunValue = 3;

constexpr RigidbodyConstraints kRotationFrozen = RigidbodyConstraints::FreezeRotation;
constexpr RigidbodyConstraints kRotationAndHeightFrozen =
    RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;

// The steepest ground a humanoid walks down without leaving it, as rise over run (45 degrees).
constexpr float kWalkableDescent = 1.0f;
// A root moved further than this between two probes was placed, not walked.
constexpr float kLongestStride = 1.0f;

// Writes constraints only when they change: the body pushes its settings to
// the physics world on every write.
void SetConstraints(platform::Rigidbody& body, RigidbodyConstraints c) {
  if (body.Constraints() != c) body.SetConstraints(c);
}

}  // namespace

void CharacterController::OnFirstFrame() {
  m_Animator = GetComponent<platform::Animator>();
  m_Rigidbody = GetComponent<platform::Rigidbody>();
  m_Capsule = GetComponent<platform::CapsuleCollider>();
  m_GrounderIK = Owner().GetComponentInChildren<platform::GrounderFullBodyBiped>();

  m_Rigidbody->SetUseGravity(true);
  m_Rigidbody->SetConstraints(kRotationFrozen);

  m_Transform = &Node();
  m_OrigGroundCheckDistance = m_GroundCheckDistance;
  m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;

  if (!m_Grounder) platform::LogError("There is No Grounder Assign To this Object");
}

void CharacterController::Move(Vec3 move, bool jump) {
  const Grounder* grounder = m_Grounder.Get();
  platform::Transform* root = m_Transform.Get();
  // Without a probe the character stays put; before start-up it has no parts yet.
  if (!grounder || !root) return;
  platform::Transform& node = *root;
  movedPerFrame_ = !platform::Time::InPhysicsStep();

  if (Interacting) move = Vec3(0);

  m_MoveDirection = move;
  if (platform::SqrMagnitude(move) == 0) m_MoveDirection = node.Forward();
  if (platform::Magnitude(move) > 1) move = glm::normalize(move);
  move = node.InverseTransformDirection(move);

  m_IsGrounded = grounder->Grounded(node, m_GroundCheckDistance, ProbeReachBelow(node), GroundMask, this);
  if (m_IsGrounded) {
    HandleGroundedMovement(jump);
  } else {
    HandleAirborneMovement();
  }

  // Always along the facing: a character that faces a wall stays put while it turns away.
  CanMoveForward = CanMove(node.Forward());
  m_ForwardAmount = CanMoveForward ? move.z : 0;
  m_RunAmount = platform::Lerp(0, 100, m_ForwardAmount);
  m_TurnAmount = std::atan2(move.x, move.z);

  ApplyExtraTurnRotation();
  SharpTurn();
  Leaning(move);
  UpdateAnimator(move);

  if (platform::GrounderFullBodyBiped* ik = m_GrounderIK.Get()) {
    ik->weight = platform::MoveTowards(ik->weight, core::ASMethods::BoolCondition(m_IsGrounded, 1.0f, 0.5f),
                                       2 * platform::Time::Delta());
  }

  platform::Rigidbody& body = *m_Rigidbody;
  if (m_IsGrounded) {
    SetConstraints(body, kRotationAndHeightFrozen);
  } else {
    SetConstraints(body, body.Constraints() & ~RigidbodyConstraints::FreezePositionY);
  }
}

float CharacterController::ProbeReachBelow(const platform::Transform& node) {
  // Walking down a slope, the ground under the probe drops with every stride,
  // and the eased height lags behind it; a fixed reach then loses the ground
  // at running speed while a climb never does. So a character that stood on
  // ground at the last probe reaches further by what a walkable descent drops
  // over the ground it covered since.
  const Vec3 at = node.Position();
  const Vec3 moved = at - lastProbeAt_;
  lastProbeAt_ = at;
  const float stride = std::hypot(moved.x, moved.z);
  if (!m_IsGrounded || stride > kLongestStride) return m_GroundCheckDistanceOffset;
  return m_GroundCheckDistanceOffset + stride * kWalkableDescent;
}

bool CharacterController::CanMove(Vec3 moveDir) {
  const Vec3 origin = m_Transform->Position() + Vec3(0, ForwarCastHeight, 0);
  // A short ray costs less through the batched query's one box search than
  // through a walk of the broadphase tree along it, and a crowd casts many.
  platform::RaycastHit hit[1];
  bool found[1];
  const bool blocked = platform::Physics::RaycastMany(std::span(&origin, 1), moveDir, ForwarCastDistance, ForwardMask,
                                                     hit, found, platform::QueryTriggers::Ignore) != 0;
  platform::DebugDraw::Ray(origin, moveDir, blocked ? hit[0].distance : ForwarCastDistance, platform::DebugDraw::kRed,
                           platform::DebugLayer::Rays);
  return !blocked;
}

void CharacterController::HandleGroundedMovement(bool jump) {
  if (!jump || !m_IsGrounded) return;
  platform::Animator& animator = *m_Animator;
  platform::Rigidbody& body = *m_Rigidbody;
  animator.CrossFadeInFixedTime("Jump", kStateFade);
  // Zero reach until the fall begins, so the probe cannot catch the ground under the take-off.
  m_GroundCheckDistance = 0;
  m_GroundCheckDistanceOffset = 0;
  SetConstraints(body, body.Constraints() & ~RigidbodyConstraints::FreezePositionY);
  const Vec3 v = body.Velocity();
  body.SetVelocity(Vec3(v.x, m_JumpPower, v.z));
  m_IsGrounded = false;
  animator.SetApplyRootMotion(false);
  // The take-off velocity acts from this step on, and so must the extra gravity.
  if (platform::Time::InPhysicsStep()) AddExtraGravity();
}

void CharacterController::AddExtraGravity() {
  const Vec3 gravity = platform::Engine::Current().GetService<platform::PhysicsWorld>().Gravity();
  m_Rigidbody->AddForce(gravity * m_GravityMultiplier - gravity, platform::ForceMode::Force);
}

void CharacterController::OnPhysicsStep() {
  // Moved once per frame, the body gets its extra gravity here, once per step
  // from the step its take-off acts in: a force added per frame would act
  // from the step after, by a share of a step that depends on the frame rate.
  if (movedPerFrame_ && m_Transform && m_Grounder && !m_IsGrounded) AddExtraGravity();
}

void CharacterController::HandleAirborneMovement() {
  if (m_IsGrounded) return;
  platform::Rigidbody& body = *m_Rigidbody;
  if (!movedPerFrame_) AddExtraGravity();
  if (body.Velocity().y < 0) {
    m_GroundCheckDistance = m_OrigGroundCheckDistance;
    m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
  } else {
    m_GroundCheckDistance = 0.01f;
    m_GroundCheckDistanceOffset = 0.01f;
  }
}

void CharacterController::ApplyExtraTurnRotation() {
  const float turnSpeed = platform::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
  m_Transform->Rotate(Vec3(0, m_TurnAmount * turnSpeed * platform::Time::Delta(), 0));
}

void CharacterController::SharpTurn() {
  const Vec3 forward = m_Transform->Forward();
  const float a = std::atan2(forward.x, forward.z) * platform::kRad2Deg;
  const float b = std::atan2(m_MoveDirection.x, m_MoveDirection.z) * platform::kRad2Deg;
  m_AngleDiff = platform::DeltaAngle(a, b);
}

void CharacterController::Leaning(Vec3 move) {
  if (!m_IsGrounded) return;
  platform::Animator* model = m_Character.Get();
  if (!model) return;
  const float t = platform::Lerp(0, 1, m_RunAmount);
  const platform::Quat target = platform::Euler(move.z * m_LeanAngle * t, 0, -(move.x * m_LeanAngle));
  platform::Transform& modelNode = model->Node();
  modelNode.SetLocalRotation(platform::Slerp(modelNode.LocalRotation(), target, 5 * platform::Time::Delta()));
}

void CharacterController::UpdateAnimator(Vec3 move) {
  platform::Animator& animator = *m_Animator;
  const float dt = platform::Time::Delta();
  m_Jumping = animator.GetBool(kJumping);
  Interacting = animator.GetBool(kInteracting);

  animator.SetFloat(kWalk, core::ASMethods::BoolCondition(m_ForwardAmount > 0.1f, 1.0f, 0.0f));
  animator.SetFloat(kTurn, m_TurnAmount, kParameterDamping, dt);
  animator.SetFloat(kRun, core::ASMethods::BoolCondition(m_ForwardAmount > 0.75f, m_RunAmount, kWalkRunValue),
                    m_RunDampThreshold, dt);
  animator.SetBool(kOnGround, m_IsGrounded);
  animator.SetBool(kCanMove, CanMoveForward);
  animator.SetFloat(kJumpHeight, core::ASMethods::BoolCondition(m_IsGrounded, 0.0f, m_Rigidbody->Velocity().y),
                    kParameterDamping, dt);
  animator.SetFloat(kJumpForward, m_ForwardAmount, kParameterDamping, dt);

  if (m_Jumping && m_IsGrounded) {
    const std::string_view state = animator.GetCurrentStateName(0);
    if (m_ForwardAmount <= 0.1f) {
      if (state != "Land") animator.CrossFadeInFixedTime("Land", kStateFade);
    } else if (state != "RunLand") {
      animator.CrossFadeInFixedTime("RunLand", kStateFade);
    }
  }

  animator.SetFloat(kAngleDeltaRad, m_AngleDiff * 0.017453292f);
  animator.SetSpeed(
      core::ASMethods::BoolCondition(m_IsGrounded && platform::SqrMagnitude(move) > 0, m_AnimSpeedMultiplier, 1.0f));
}

void CharacterController::OnRootMotion() {
  // An object that came alive during this frame has its root motion before its start-up.
  if (!m_Transform) return;
  platform::Transform& node = Node();
  platform::Rigidbody& body = *m_Rigidbody;
  const float dt = platform::Time::Delta();
  Vec3 v(0);
  if (m_IsGrounded && !m_Jumping && dt > 0) {
    if (UseRootMotion) {
      v = m_Animator->DeltaPosition() * m_MoveSpeedMultiplier / dt;
    } else {
      // At 0.75 and above the run amount is at least 75, so the run range gives its top speed.
      const float speed = m_ForwardAmount < 0.75f
                              ? m_WalkMovementSpeed
                              : platform::Lerp(m_RunMovementSpeed.min, m_RunMovementSpeed.max, m_RunAmount);
      v = node.Forward() * m_ForwardAmount * speed;
    }
  } else {
    v = node.Forward() * m_AirMovementSpeed * m_ForwardAmount;
  }
  body.SetVelocity(Vec3(v.x, body.Velocity().y, v.z));
}

}  // namespace character
