// A scene object: a name, a tag, a layer, an active switch, one node and an
// ordered list of components.
#pragma once

#include <cstdint>

#include <memory>
#include <typeindex>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

// A count that moves whenever the loaded objects, their components or their
// order may have changed (an object made or destroyed, a component added or
// removed, a node re-parented, a scene put in or taken out); searches that
// keep what they found compare it to know their list still holds.
std::uint64_t StructureGeneration();
void StructureChanged();

class Scene;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  const std::string& DisplayName() const override { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Activating runs created/enabled moments of the object and its active
  // children; deactivating runs disabled moments and ends their routines.
  void SetActive(bool on);

  Transform& Node() { return transform_; }
  const Transform& Node() const { return transform_; }
  platform::Scene* Scene() const { return scene_; }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
      return const_cast<Transform*>(&transform_);
    } else {
      for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      return nullptr;
    }
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // This object first, then its children depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  static GameObject* FromNode(const Transform& node) { return &node.Owner(); }
  // Whether moments run for this object now (its scene is live, it is not being destroyed).
  bool Live() const;

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneLoader;
  friend class Transform;
  friend class Behaviour;
  // Runs activation or deactivation when the hierarchy's active state changed.
  void OnHierarchyActiveMaybeChanged(bool wasActive);
  void AttachComponent(Component* c, std::type_index type, std::uint32_t moments, bool rootMotion);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  platform::Scene* scene_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  std::uint32_t moments = 0;
  bool rootMotion = false;
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    moments = MomentsOf<T>();
    rootMotion = TakesRootMotionOf<T>();
  }
  components_.push_back(std::move(owned));
  AttachComponent(&ref, typeid(T), moments, rootMotion);
  return ref;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.Children()) {
    GameObject& go = child->Owner();
    if (!includeInactive && !go.ActiveSelf()) continue;
    if (auto* t = go.GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  GetComponents<T>(out);
  for (Transform* child : transform_.Children()) {
    GameObject& go = child->Owner();
    if (!includeInactive && !go.ActiveSelf()) continue;
    go.GetComponentsInChildren<T>(out, includeInactive);
  }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* n = &transform_; n; n = n->Parent()) {
    const GameObject& go = n->Owner();
    if (!includeInactive && !go.ActiveInHierarchy()) continue;
    if (auto* t = go.GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace platform
