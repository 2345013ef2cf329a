/*
 * Ties scene objects, their components and root lists to the engine. A change of active state,
 * enabled state or components is stored first and passed to the engine only while the object is
 * Live, so a scene can be put together quietly before it goes live. Objects, scenes and nodes all
 * bump the one structure count held here.
 */
#include "platform/scene/GameObject.h"

#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {
std::uint64_t g_structure = 0;
}  // namespace

std::uint64_t StructureGeneration() { return g_structure; }
void StructureChanged() { ++g_structure; }

Transform& Component::Node() const { return owner_->Node(); }
const std::string& Component::DisplayName() const { return owner_->Name(); }

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  transform_.owner_ = this;
  StructureChanged();
}

GameObject::~GameObject() {
  StructureChanged();
  // Components go in reverse order of addition; the node goes last.
  while (!components_.empty()) components_.pop_back();
}

// One switched-off ancestor is enough to make the whole branch inactive, whatever the object's own
// switch says.
bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (!t->Owner().activeSelf_) return false;
  return true;
}

bool GameObject::Live() const { return scene_ && scene_->IsLive() && !destroying_ && Engine::HasCurrent(); }

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Taken before the switch flips, because the engine is told only of a real change. Under an
  // inactive parent both states are false, so only the flag is stored.
  const bool was = ActiveInHierarchy();
  activeSelf_ = on;
  OnHierarchyActiveMaybeChanged(was);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
  if (!Live()) return;
  const bool now = ActiveInHierarchy();
  if (now && !wasActive) Engine::Current().ActivateTree(*this);
  else if (!now && wasActive) Engine::Current().DeactivateTree(*this);
}

void GameObject::AttachComponent(Component* c, std::type_index type, std::uint32_t moments, bool rootMotion) {
  c->owner_ = this;
  StructureChanged();
  if (Engine::HasCurrent()) {
    // Without a current engine or a registry, type_ is left as it was.
    if (const Registry* reg = Engine::Current().GetRegistry()) c->type_ = reg->FindComponent(type);
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->moments_ = moments;
    b->takesRootMotion_ = rootMotion;
    if (Live() && ActiveInHierarchy()) Engine::Current().OnComponentAttached(*this, *b);
  }
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (Owner().Live()) Engine::Current().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && Owner().ActiveInHierarchy(); }

void Behaviour::StartRoutine(Routine routine) { Engine::Current().Routines().Start(*this, std::move(routine)); }

void Behaviour::StopAllRoutines() {
  // With no routine counted, the engine is not touched at all.
  if (routines_ > 0) Engine::Current().Routines().StopAll(*this);
}

Scene::~Scene() = default;

void Scene::AddRoot(GameObject* go) {
  StructureChanged();
  go->scene_ = this;
  roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
  StructureChanged();
  EraseFromBack(roots_, go);
}

GameObject* Scene::FindPath(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  // The first root with a matching name decides: for "A/B", a second root "A" is not tried when
  // the first has no child "B".
  for (GameObject* go : roots_)
    if (go->Name() == first) {
      if (slash == std::string_view::npos) return go;
      Transform* t = go->Node().Find(path.substr(slash + 1));
      return t ? &t->Owner() : nullptr;
    }
  return nullptr;
}

}  // namespace platform
