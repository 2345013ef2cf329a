// Colliders: the shapes a scene object has for the physics world. A collider
// on a node at or below a body moves with that body; one without a body is
// static. A trigger collider only reports what enters and leaves it.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

class PhysicsWorld;
class Registry;
class Rigidbody;
struct ColliderEntry;
void RegisterPhysicsTypes(Registry& registry);

// How two touching materials combine a value; the higher rule of the two wins
// (Maximum over Multiply over Minimum over Average).
enum class MaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
  MaterialCombine frictionCombine = MaterialCombine::Average;
  MaterialCombine bounceCombine = MaterialCombine::Average;
};

// A collider's geometry in its node's frame, before the node's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{0};
  Vec3 size{1};        // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule, end to end
  int axis = 1;         // capsule: 0 x, 1 y, 2 z
  std::shared_ptr<const Mesh> mesh;
  bool convex = false;  // mesh: use its convex hull (required on moving bodies)
};

class Collider : public Behaviour {
 public:
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  const PhysicsMaterial& Material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material) { material_ = material; }
  // The body this collider moves with (the nearest enabled one on its node or
  // above), or null when it is static or not in the world.
  Rigidbody* AttachedRigidbody() const;
  virtual ColliderShape Shape() const = 0;
  // The collider's surface in world space, appended to `out`.
  void AppendWorldTriangles(Mesh& out) const;

  void OnEnabled() final;
  void OnDisabled() final;

 protected:
  Collider() = default;
  ~Collider() override;
  // Subclasses call this when their geometry changes while in the world.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct BulletWorld;
  friend void RegisterPhysicsTypes(Registry& registry);
  bool isTrigger_ = false;
  PhysicsMaterial material_;
  PhysicsWorld* world_ = nullptr;
  ColliderEntry* entry_ = nullptr;
};

class BoxCollider final : public Collider {
 public:
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 s);
  ColliderShape Shape() const override;

 private:
  friend void RegisterPhysicsTypes(Registry& registry);
  Vec3 center_{0};
  Vec3 size_{1};
};

class SphereCollider final : public Collider {
 public:
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);
  float Radius() const { return radius_; }
  void SetRadius(float r);
  ColliderShape Shape() const override;

 private:
  friend void RegisterPhysicsTypes(Registry& registry);
  Vec3 center_{0};
  float radius_ = 0.5f;
};

// Two hemispheres joined by a cylinder; `height` runs end to end along the
// direction axis and is never less than twice the radius in effect.
class CapsuleCollider final : public Collider {
 public:
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);
  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }
  void SetHeight(float h);
  int Direction() const { return direction_; }
  void SetDirection(int axis);
  ColliderShape Shape() const override;

 private:
  friend void RegisterPhysicsTypes(Registry& registry);
  Vec3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A triangle mesh: a primitive's mesh, triangles given in content, or a mesh
// set by code. On a moving body only its convex hull collides.
class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<const Mesh>& SharedMesh() const;
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  bool Convex() const { return convex_; }
  void SetConvex(bool on);
  ColliderShape Shape() const override;

 private:
  friend void RegisterPhysicsTypes(Registry& registry);
  PrimitiveType primitive_ = PrimitiveType::None;
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  bool convex_ = false;
  // Built from the fields above the first time it is asked for.
  mutable std::shared_ptr<const Mesh> mesh_;
};

}  // namespace platform
