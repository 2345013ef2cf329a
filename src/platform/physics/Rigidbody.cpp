/*
 * Connects a scene component to its Bullet body through entry_. Setters store a setting in the
 * component first and pass it on only while an entry exists, so values set earlier wait in the
 * members. Velocities live in one place at a time: in the Bullet body when there is one, otherwise
 * in the members. Continuous forces and requested moves are only gathered here, for the physics
 * step to take up. The last part reads freeze flags from JSON content.
 */
#include "platform/physics/Rigidbody.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

#include "platform/content/Fields.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// Null both without an entry and for an entry that holds no body, so callers need just one test.
btRigidBody* Live(BodyEntry* e) { return e ? e->body.get() : nullptr; }

}  // namespace

void Rigidbody::OnEnabled() {
  world_ = &Engine::Current().GetService<PhysicsWorld>();
  world_->impl_->AddBody(*this);
}

void Rigidbody::OnDisabled() {
  if (world_ && entry_) world_->impl_->RemoveBody(*this);
}

Rigidbody::~Rigidbody() {
  if (world_ && entry_) world_->impl_->RemoveBody(*this);
}

void Rigidbody::PushSettings() {
  // OnEnabled sets world_ before it calls AddBody, so a set entry_ is taken to mean that world_ is
  // set too.
  if (entry_) world_->impl_->ApplyBodySettings(*entry_);
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  if (entry_) world_->impl_->BodyChanged(*entry_);
}

Vec3 Rigidbody::Velocity() const {
  const btRigidBody* b = Live(entry_);
  return b ? ToVec(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (btRigidBody* b = Live(entry_)) {
    b->activate(true);
    // Bullet multiplies two vectors component by component, so a factor of 0 drops that axis: (3,
    // 5, 0) times (1, 0, 1) gives (3, 0, 0).
    b->setLinearVelocity(ToBt(v) * LinearFactor(constraints_));
  } else {
    velocity_ = v;
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  const btRigidBody* b = Live(entry_);
  return b ? ToVec(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (btRigidBody* b = Live(entry_)) {
    b->activate(true);
    b->setAngularVelocity(ToBt(w) * AngularFactor(constraints_));
  } else {
    angularVelocity_ = w;
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* b = Live(entry_);
  if (!b || isKinematic_) return;
  switch (mode) {
    // Neither continuous mode touches or wakes the body here. A force of 50 with a delta of 0.02
    // adds 1 to the pending impulse, and further calls add to the same sum.
    case ForceMode::Force: pendingImpulse_ += force * Time::Delta(); break;
    case ForceMode::Acceleration: pendingVelocity_ += force * Time::Delta(); break;
    case ForceMode::Impulse:
      b->activate(true);
      b->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      b->activate(true);
      // setLinearVelocity does not apply the body's linear factor, while applyCentralImpulse above
      // does, so it is multiplied in by hand; without it a frozen axis would gain speed.
      b->setLinearVelocity(b->getLinearVelocity() + ToBt(force) * b->getLinearFactor());
      break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* b = Live(entry_);
  if (!b || isKinematic_) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: pendingTorqueImpulse_ += torque * Time::Delta(); break;
    case ForceMode::Acceleration: pendingSpin_ += torque * Time::Delta(); break;
    case ForceMode::Impulse:
      b->activate(true);
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->activate(true);
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  PushSettings();
}

void Rigidbody::SetKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (entry_) world_->impl_->BodyChanged(*entry_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  // Drops bits that name no axis: 130 (128 + 2) masked with FreezeAll (126) leaves 2,
  // FreezePositionX.
  constraints_ = c & RigidbodyConstraints::FreezeAll;
  PushSettings();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  PushSettings();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  PushSettings();
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* b = Live(entry_);
  return b && entry_->inWorld && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Live(entry_)) b->activate(true);
}

void Rigidbody::MovePosition(Vec3 position) {
  // Only recorded, so the last call before the step wins. Position and rotation have separate
  // flags, so either can be requested alone.
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quat rotation) {
  moveRotation_ = rotation;
  hasMoveRotation_ = true;
}

Vec3 Rigidbody::Position() const {
  if (const btRigidBody* b = Live(entry_); b && entry_->inWorld) {
    // The body's transform is the node's times the offset, so the inverse offset on the right
    // gives the node back. Without rotation, a body at (2, 4, 0) with an offset of (0, 1, 0) means
    // a node at (2, 3, 0).
    return ToVec((b->getWorldTransform() * entry_->offset.inverse()).getOrigin());
  }
  return Node().Position();
}

Quat Rigidbody::Rotation() const {
  if (const btRigidBody* b = Live(entry_); b && entry_->inWorld)
    return ToQuat((b->getWorldTransform() * entry_->offset.inverse()).getRotation());
  return Node().Rotation();
}

// ---- Content ------------------------------------------------------------------

namespace {
// Keep the size equal to the number of rows: a missing row would leave a null name, which the
// comparison in ConstraintByName cannot take.
constexpr std::array<std::pair<const char*, RigidbodyConstraints>, 10> kConstraintNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

RigidbodyConstraints ConstraintByName(const nlohmann::json& j, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_string()) ctx.Fail(ptr, "expected a constraint name, found " + JsonTypeName(j));
  const std::string name = j.get<std::string>();
  std::vector<std::string> names;
  for (const auto& [n, v] : kConstraintNames) {
    if (name == n) return v;
    names.emplace_back(n);
  }
  // By now the loop has collected every name for the suggestion. No value is returned after this,
  // so Fail must not return.
  ctx.Fail(ptr, "unknown constraint \"" + name + "\"" + NearestSuffix(name, names));
}
}  // namespace

void Codec<RigidbodyConstraints>::Read(RigidbodyConstraints& out, const nlohmann::json& j, LoadContext& ctx,
                                       const std::string& ptr) {
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    // Checked in 64 bits before the narrowing cast, which would otherwise turn 4294967298 (2^32 +
    // 2) into a valid 2. 10 passes as 2 + 8, while 128 is refused.
    if (v < 0 || (static_cast<std::uint64_t>(v) & ~static_cast<std::uint64_t>(RigidbodyConstraints::FreezeAll)) != 0)
      ctx.Fail(ptr, "constraint flags must be a combination of 2, 4, 8, 16, 32 and 64");
    out = static_cast<RigidbodyConstraints>(v);
    return;
  }
  if (j.is_string()) {
    out = ConstraintByName(j, ctx, ptr);
    return;
  }
  if (!j.is_array()) ctx.Fail(ptr, "expected a list of constraint names or a number, found " + JsonTypeName(j));
  // Starts from None so that the list replaces the old value; an empty list freezes nothing.
  // FreezePositionX with FreezeRotation gives 2 | 112 = 114.
  out = RigidbodyConstraints::None;
  for (std::size_t i = 0; i < j.size(); ++i) out = out | ConstraintByName(j[i], ctx, ptr + "/" + std::to_string(i));
}

}  // namespace platform
