/*
 * Ties colliders to the physics world and describes their geometry. Enabling a collider adds it to
 * the world, disabling or destroying it removes it, and the setters here store a value and report
 * it through ShapeChanged. Each subclass answers Shape() from its current fields, unscaled, and
 * AppendWorldTriangles applies the node's scale and placement to that answer.
 */
#include "platform/physics/Collider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace platform {

void Collider::OnEnabled() {
  world_ = &Engine::Current().GetService<PhysicsWorld>();
  world_->impl_->AddCollider(*this);
}

void Collider::OnDisabled() {
  if (world_ && entry_) world_->impl_->RemoveCollider(*this, true);
}

Collider::~Collider() {
  // Only reached with an entry when the collider went without being disabled;
  // nothing of it may be handed to moments any more.
  if (world_ && entry_) world_->impl_->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  ShapeChanged();
}

// Setters may run while the collider has no entry in the world; then only the field changes, and a
// later Shape() call reads it.
void Collider::ShapeChanged() {
  if (world_ && entry_) world_->impl_->ColliderChanged(*entry_);
}

Rigidbody* Collider::AttachedRigidbody() const {
  if (!world_) return nullptr;
  BodyEntry* b = world_->impl_->FindBodyFor(Node());
  return b ? b->rb : nullptr;
}

void Collider::AppendWorldTriangles(Mesh& out) const {
  const ColliderShape s = Shape();
  const Transform& n = Node();
  const Vec3 as = glm::abs(n.LossyScale());
  // Round shapes keep their roundness under non-uniform scale, as the world sees them.
  const Mat4 placement = glm::translate(Mat4(1.0f), n.TransformPoint(s.center)) * glm::mat4_cast(n.Rotation());
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      AppendBox(out, n.LocalToWorld(), s.center, s.size);
      break;
    case ColliderShape::Kind::Sphere:
      // The centre is already in the placement, hence the zero offset. The largest absolute scale
      // wins: radius 0.5 under scale (1, 2, -3) gives 1.5.
      AppendSphere(out, placement, Vec3(0), s.radius * std::max(as.x, std::max(as.y, as.z)));
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.axis, 0, 2);
      // The radius takes the larger scale of the two axes across the capsule, the height the scale
      // along it: radius 0.5 and height 2 on axis 1 under scale (2, 3, 1) become 1 and 6.
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, as[i]);
      AppendCapsule(out, placement, Vec3(0), s.radius * across, s.height * as[axis], axis);
      break;
    }
    case ColliderShape::Kind::Mesh:
      if (s.mesh) AppendMesh(out, n.LocalToWorld(), *s.mesh);
      break;
  }
}

// ---- Shapes -------------------------------------------------------------------

void BoxCollider::SetCenter(Vec3 c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
  size_ = s;
  ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void SphereCollider::SetCenter(Vec3 c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void CapsuleCollider::SetCenter(Vec3 c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  // Clamped again because RegisterPhysicsTypes, a friend, can reach the field without going
  // through SetDirection.
  s.axis = std::clamp(direction_, 0, 2);
  return s;
}

// Given vertices win over the primitive. The result is cached, so later changes to those fields
// have no effect while mesh_ is set.
const std::shared_ptr<const Mesh>& MeshCollider::SharedMesh() const {
  if (!mesh_) {
    if (!vertices_.empty()) {
      auto m = std::make_shared<Mesh>();
      m->vertices = vertices_;
      m->indices = indices_;
      mesh_ = std::move(m);
    } else {
      mesh_ = PrimitiveMesh(primitive_);
    }
  }
  return mesh_;
}

// Null is swapped for the None primitive's mesh, since SharedMesh takes a null mesh_ as not built
// yet and would fill it from the content fields.
void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = mesh ? std::move(mesh) : PrimitiveMesh(PrimitiveType::None);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool on) {
  convex_ = on;
  ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = SharedMesh();
  s.convex = convex_;
  return s;
}

}  // namespace platform
