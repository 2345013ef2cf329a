// A scene node: local placement relative to its parent, and the world
// placement that follows from the chain of parents.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Transform final : public Component {
 public:
  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  Vec3 LocalEulerAngles() const { return platform::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  // One placement: position and rotation together.
  void SetPositionAndRotation(Vec3 p, Quat q);
  Vec3 EulerAngles() const { return platform::EulerAngles(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }
  void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Euler(eulerDegrees)); }

  Transform* Parent() const { return parent_; }
  // Re-parents; with keepWorld the world placement stays as it was.
  void SetParent(Transform* parent, bool keepWorld = true);
  std::size_t ChildCount() const { return children_.size(); }
  Transform& Child(std::size_t i) const { return *children_[i]; }
  const std::vector<Transform*>& Children() const { return children_; }
  // Direct child by name, or a path "a/b/c" below this node.
  Transform* Find(std::string_view path) const;
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;
  std::size_t SiblingIndex() const;

  // Bumped whenever this node's local placement changes; used by systems
  // that mirror nodes (physics bodies).
  std::uint64_t Version() const { return version_; }

 private:
  friend class GameObject;
  friend class Engine;
  Transform() = default;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = 0;
};

}  // namespace platform
