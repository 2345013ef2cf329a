// A body the physics world moves: mass, velocity, forces, gravity, the
// kinematic switch and per-axis freezes. Its node follows the body after each
// step; moving the node by hand places the body there (velocity is kept).
// The colliders on its node and on nodes below it (down to the next body)
// form its shape.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class btRigidBody;

namespace platform {

class PhysicsWorld;
class Registry;
class LoadContext;
struct BodyEntry;
void RegisterPhysicsTypes(Registry& registry);

// Force and Acceleration are continuous: each call adds its amount over the
// delta of the running update (the fixed step inside a physics step, the
// frame's delta in a frame moment) and the sum is applied at the next physics
// step, so a force added every frame acts the same at any frame rate.
enum class ForceMode {
  Force,           // mass-units · distance / s², over the running update's delta
  Acceleration,    // distance / s², over the running update's delta, whatever the mass
  Impulse,         // mass-units · distance / s, at once
  VelocityChange,  // distance / s, at once, whatever the mass
};

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) &
                                           static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flags)) != 0;
}

class Rigidbody final : public Behaviour {
 public:
  float Mass() const { return mass_; }
  void SetMass(float mass);
  Vec3 Velocity() const;
  void SetVelocity(Vec3 v);
  // Radians per second about each world axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // A kinematic body is moved only by its node or MovePosition/MoveRotation;
  // it pushes dynamic bodies and is not pushed.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool on);
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  // Velocity lost per second: v -> v / (1 + drag · dt) each step.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // Moves the body in the next step; a kinematic body sweeps there and
  // pushes what is in the way.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);
  // The body's placement (its node's world placement, as of the last step).
  Vec3 Position() const;
  Quat Rotation() const;
  // A body at rest falls asleep and costs nothing until something wakes it:
  // a force, a velocity or placement set from code, a change of its settings,
  // a contact with an awake body, a collider moved, added or removed where it is.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnabled() final;
  void OnDisabled() final;
  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  friend struct BulletWorld;
  friend void RegisterPhysicsTypes(Registry& registry);
  friend btRigidBody* BulletBody(const Rigidbody& body);
  void PushSettings();
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 velocity_{0};         // held while the body is out of the world
  Vec3 angularVelocity_{0};
  // Continuous forces and torques gathered for the next physics step: as
  // impulses, and (from accelerations) as velocity changes.
  Vec3 pendingImpulse_{0};
  Vec3 pendingVelocity_{0};
  Vec3 pendingTorqueImpulse_{0};
  Vec3 pendingSpin_{0};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_{0};
  Quat moveRotation_{1, 0, 0, 0};
  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;
};

// Content writes constraints as a list of flag names or as a number.
template <class T>
struct Codec;
template <>
struct Codec<RigidbodyConstraints> {
  static void Read(RigidbodyConstraints& out, const nlohmann::json& j, LoadContext& ctx, const std::string& ptr);
};

}  // namespace platform
