// The engine's navigation: the one navigation mesh of the loaded scenes, built
// whenever a scene goes live, and the agents that walk on it, moved once per
// physics step (after the physics-step moments, so steering read in a
// physics-step moment is the previous step's), each first told what its
// neighbours ask of it.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSource.h"

namespace platform {

class NavMeshAgent;
class NavigationStatic;

// Adds the triangles of a marked object's own shapes (its colliders, say).
using NavGeometrySource = std::function<void(const NavigationStatic& marker, NavMeshSource& out)>;

class NavigationService final : public Service {
 public:
  explicit NavigationService(Engine& engine);
  ~NavigationService() override;

  NavMesh& Mesh() { return mesh_; }
  void SetGeometrySource(NavGeometrySource source) { source_ = std::move(source); }

  // Gathers every active-and-enabled NavigationStatic of the loaded scenes and
  // builds the mesh (cleared when there are none); agents are placed again.
  // False when marked objects exist but no mesh could be built.
  bool Rebuild();
  // The geometry of the last Rebuild (for tools and tests).
  const NavMeshSource& Geometry() const { return geometry_; }

  void OnSceneLoaded(Scene& scene) override;
  // A scene with marked objects going away rebuilds the mesh at the next frame's start.
  void OnSceneUnloading(Scene& scene) override;
  void OnInput() override;
  void OnPhysicsSimulate(float dt) override;

  // Before the agents move: tells each what its neighbours ask of it.
  void Crowd();

  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  std::size_t AgentCount() const { return agents_.size(); }

 private:
  NavMesh mesh_;
  NavMeshSource geometry_;
  NavGeometrySource source_;
  std::vector<NavMeshAgent*> agents_;
  // The agents by grid cell for the neighbour search, rebuilt every step.
  struct Placed {
    Vec3 at;
    Vec3 heading;
    Vec3 destination;
    float radius;
    bool standing;
    bool hasDestination;
  };
  std::vector<Placed> placed_;
  std::vector<int> cellHead_;
  std::vector<int> nextInCell_;
  std::vector<NavigationStatic*> markers_;
  const Scene* loading_ = nullptr;
  bool rebuildPending_ = false;
};

// The running engine's navigation (created on first use).
NavigationService& Navigation();
// Shorthands for queries on the running engine's mesh.
bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& out);
bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit, int areaMask = kAllAreas);

}  // namespace platform
