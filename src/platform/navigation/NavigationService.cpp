#include "platform/navigation/NavigationService.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationMeshSettings.h"
#include "platform/navigation/NavigationStatic.h"
#include "platform/scene/Scene.h"

namespace platform {

NavigationService::NavigationService(Engine&) {}
NavigationService::~NavigationService() = default;

NavigationService& Navigation() { return Engine::Current().GetService<NavigationService>(); }

bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& out) {
  return Navigation().Mesh().CalculatePath(from, to, areaMask, out);
}

bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit, int areaMask) {
  return Navigation().Mesh().SamplePosition(point, maxDistance, hit, areaMask);
}

void NavigationService::OnSceneLoaded(Scene& scene) {
  loading_ = &scene;
  Rebuild();
  loading_ = nullptr;
  rebuildPending_ = false;
}

void NavigationService::OnSceneUnloading(Scene& scene) {
  // Looked up in the scene itself: markers_ may name objects destroyed since the last build.
  std::vector<NavigationStatic*> going;
  for (GameObject* root : scene.Roots()) root->GetComponentsInChildren(going, true);
  if (!going.empty()) rebuildPending_ = true;
}

void NavigationService::OnInput() {
  if (!rebuildPending_) return;
  rebuildPending_ = false;
  Rebuild();
}

bool NavigationService::Rebuild() {
  markers_.clear();
  FindAll(markers_);
  std::erase_if(markers_, [](NavigationStatic* s) { return !s->Enabled(); });

  // The scene going live brings its own settings; otherwise the first found.
  std::vector<NavigationMeshSettings*> found;
  FindAll(found);
  const NavigationMeshSettings* chosen = nullptr;
  for (const NavigationMeshSettings* s : found) {
    if (!s->Enabled()) continue;
    if (!chosen) chosen = s;
    if (loading_ && s->Owner().Scene() == loading_) {
      chosen = s;
      break;
    }
  }
  const NavMeshBuildSettings settings = chosen ? chosen->BuildSettings() : NavMeshBuildSettings{};

  geometry_.Clear();
  for (const NavigationStatic* marker : markers_) {
    const Mat4 toWorld = marker->Node().LocalToWorld();
    for (const NavBox& box : marker->boxes) geometry_.AddBox(toWorld, box.center, box.size, marker->walkable);
    if (source_) {
      const std::size_t before = geometry_.TriangleCount();
      source_(*marker, geometry_);
      // A marker that may not be walked on stays so whatever its shapes are.
      if (!marker->walkable)
        std::fill(geometry_.walkable.begin() + static_cast<std::ptrdiff_t>(before), geometry_.walkable.end(), 0);
    }
  }

  bool ok = true;
  if (markers_.empty()) {
    mesh_.Clear();
  } else if (!mesh_.Build(geometry_.vertices, geometry_.indices, settings, geometry_.walkable)) {
    ok = false;
    const std::string where = loading_ ? loading_->Name() : std::string("the loaded scenes");
    LogWarning("Navigation mesh not built for " + where + ": " + mesh_.Error() +
                   "; agents stay off the mesh and path queries fail",
               where);
  }

  for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->OnMeshRebuilt();
  if (mesh_.IsBuilt()) {
    for (const NavMeshAgent* agent : agents_)
      if (!agent->IsOnNavMesh())
        LogWarning("Navigation agent is too far from the navigation mesh to be placed on it", agent->Owner().Name());
  }
  return ok;
}

void NavigationService::OnPhysicsSimulate(float dt) {
  for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(dt);
}

void NavigationService::AddAgent(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationService::RemoveAgent(NavMeshAgent& agent) { std::erase(agents_, &agent); }

}  // namespace platform
