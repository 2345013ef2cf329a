/*
 * Keeps each node's local placement and works out world placement on demand by walking the parent
 * links; no world value is stored. World setters convert into the parent's space and then write
 * local values. SetParent changes the links, the scene's root list and the subtree's scene
 * together, then reports any change of active state.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

// Only this node's version moves. Its children keep theirs, although their world placement moves
// too.
void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++version_;
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = Normalized(q);
  ++version_;
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  ++version_;
}

Mat4 Transform::LocalToWorld() const {
  // Read from the right: scale, then rotation, then translation, and after these the parents'
  // matrices up to the root.
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quat Transform::Rotation() const {
  Quat q = localRotation_;
  // Each parent multiplies from the left, so the root's rotation is applied last.
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return Normalized(q);
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  // Multiplies axis by axis and leaves rotation out, so under a rotated node with uneven scale the
  // result is only approximate.
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  // The same steps as LocalToWorld without a matrix: scale 2, no rotation and position (1,0,0)
  // take (1,0,0) to (3,0,0).
  const Vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  // Undoes the root's placement first and this node's last. An axis with zero scale cannot be
  // undone and gives 0 instead of a division by zero.
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  return Vec3(localScale_.x != 0 ? unrotated.x / localScale_.x : 0, localScale_.y != 0 ? unrotated.y / localScale_.y : 0,
              localScale_.z != 0 ? unrotated.z / localScale_.z : 0);
}

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quat q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * Normalized(q) : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = Normalized(glm::inverse(parent_->Rotation()) * Normalized(q));
  } else {
    localPosition_ = p;
    localRotation_ = Normalized(q);
  }
  // One bump for both values, so a system that watches the version sees one move.
  ++version_;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // A node counts as a child of itself, which is how SetParent also refuses a node as its own
  // parent.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

std::size_t Transform::SiblingIndex() const {
  if (!parent_) {
    const Scene* s = Owner().Scene();
    if (!s) return 0;
    const auto& r = s->Roots();
    return static_cast<std::size_t>(std::find(r.begin(), r.end(), &Owner()) - r.begin());
  }
  const auto& c = parent_->children_;
  return static_cast<std::size_t>(std::find(c.begin(), c.end(), this) - c.begin());
}

// An empty path gives this node. Only the first child with a matching name is followed at each
// level, with no return to a later one of the same name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->Owner().Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  StructureChanged();
  GameObject& self = Owner();
  // The active state and world placement must be read before the links change, since all of them
  // follow parent_.
  const bool wasActive = self.ActiveInHierarchy();
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  if (parent_) {
    EraseFromBack(parent_->children_, this);
  } else if (self.Scene()) {
    self.Scene()->RemoveRoot(&self);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    platform::Scene* s = parent_->Owner().Scene();
    // The subtree belongs to the scene of its new root.
    struct Walk {
      static void Set(Transform& t, platform::Scene* s) {
        t.Owner().scene_ = s;
        for (Transform* c : t.children_) Set(*c, s);
      }
    };
    Walk::Set(*this, s);
  } else if (self.Scene()) {
    // A node moved to the top stays in its scene and becomes the last root.
    self.Scene()->AddRoot(&self);
  }
  if (keepWorld) {
    SetPositionAndRotation(worldPos, worldRot);
    // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. On an axis
    // where the parent's scale is 0, the world value is kept as the local one.
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
    localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  ++version_;
  // Comes last, because it can run moments, which must find the links, scene and placement
  // complete.
  self.OnHierarchyActiveMaybeChanged(wasActive);
}

}  // namespace platform
