/*
 * Both operations first gather components into a list and only then change the objects, so adding
 * or destroying colliders does not disturb the search. Each ends by destroying this component, so
 * nothing may touch its members after that last call.
 */
#include "triggers/GenerateColliders.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace triggers {

void GenerateColliders::GanerateColliders() {
  std::vector<platform::MeshRenderer*> renderers;
  Owner().GetComponentsInChildren(renderers);
  for (platform::MeshRenderer* renderer : renderers) {
    platform::GameObject& go = renderer->Owner();
    // A collider of any kind counts. An object with two mesh renderers gets one collider, since
    // the second pass finds the one just added.
    if (go.GetComponent<platform::Collider>()) continue;
    auto& collider = go.AddComponent<platform::MeshCollider>();
    if (auto* filter = go.GetComponent<platform::MeshFilter>()) collider.SetMesh(filter->SharedMesh());
    platform::Log("Mesh collider added to " + go.Name());
  }
  platform::DestroyImmediate(*this);
}

void GenerateColliders::RemoveColliders() {
  std::vector<platform::Collider*> found;
  Owner().GetComponentsInChildren(found);
  // Held by id: each removal may take a collider that a later entry names.
  std::vector<platform::Ref<platform::Collider>> colliders(found.begin(), found.end());
  for (const auto& entry : colliders) {
    platform::Collider* collider = entry.Get();
    if (!collider) continue;
    if (auto* first = collider->Owner().GetComponent<platform::Collider>()) platform::DestroyImmediate(*first);
  }
  platform::DestroyImmediate(*this);
}

}  // namespace triggers
