#include "platform/navigation/NavigationService.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
  Crowd();
  for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(dt);
}

namespace {
// Room an agent keeps between its edge and another's.
constexpr float kPersonalSpace = 0.6f;
// Destinations this close together are one place to queue for.
constexpr float kSamePlace = 1.0f;
// An agent standing within this angle of the way ahead (cosine) is in the way.
constexpr float kAheadCosine = 0.3f;

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::uint32_t CellHash(int x, int z) {
  return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
}
}  // namespace

void NavigationService::Crowd() {
  const std::size_t n = agents_.size();
  placed_.resize(n);
  float widest = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const NavMeshAgent& a = *agents_[i];
    placed_[i] = Placed{a.NextPosition(), a.Heading(), a.Destination(), a.radius, a.IsStanding(), a.HasDestination()};
    widest = std::max(widest, a.radius);
  }
  // One cell spans the farthest reach of any pair, so the 3 x 3 cells around
  // an agent hold every neighbour it can feel.
  const float cell = 2 * widest + kPersonalSpace;
  std::size_t buckets = 16;
  while (buckets < 2 * n) buckets *= 2;
  cellHead_.assign(buckets, -1);
  nextInCell_.resize(n);
  auto cellOf = [cell](float v) { return static_cast<int>(std::floor(v / cell)); };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t b = CellHash(cellOf(placed_[i].at.x), cellOf(placed_[i].at.z)) & (buckets - 1);
    nextInCell_[i] = cellHead_[b];
    cellHead_[b] = static_cast<int>(i);
  }

  for (std::size_t i = 0; i < n; ++i) {
    NavMeshAgent& agent = *agents_[i];
    const Placed& me = placed_[i];
    NavMeshAgent::Crowding c;
    if (agent.separationWeight > 0) {
      const int cx = cellOf(me.at.x), cz = cellOf(me.at.z);
      for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
          const std::uint32_t b = CellHash(cx + dx, cz + dz) & (buckets - 1);
          for (int j = cellHead_[b]; j >= 0; j = nextInCell_[static_cast<std::size_t>(j)]) {
            if (static_cast<std::size_t>(j) == i) continue;
            const Placed& other = placed_[static_cast<std::size_t>(j)];
            // Buckets can hold far cells too; the distance sorts them out.
            const Vec3 away(me.at.x - other.at.x, 0, me.at.z - other.at.z);
            if (std::abs(me.at.y - other.at.y) > 2.0f) continue;  // another floor
            const float reach = me.radius + other.radius + kPersonalSpace;
            const float d = Magnitude(away);
            if (d >= reach) continue;
            // Two agents on one spot part along a fixed direction, by their order.
            const Vec3 dir = d > 1e-4f ? away / d : Vec3(static_cast<std::size_t>(j) < i ? 1.0f : -1.0f, 0, 0);
            c.separation += dir * (1 - d / reach);
            const bool ahead = glm::dot(me.heading, -dir) > kAheadCosine;
            if (ahead) {
              // Behind one going the same way (or standing), keep pace with the gap;
              // one coming the other way is passed, not waited for.
              if (other.standing || glm::dot(me.heading, other.heading) >= 0) {
                const float touching = me.radius + other.radius;
                c.pace = std::min(c.pace, std::clamp((d - touching) / (reach - touching), 0.0f, 1.0f));
              }
              // Steer round it, on the side away from it; dead ahead, to the right.
              const Vec3 right(me.heading.z, 0, -me.heading.x);
              const float side = glm::dot(right, dir);
              c.separation += right * ((side < 0 ? -1.0f : 1.0f) * (1 - d / reach));
            }
            // Only behind one nearer the place: a queue, never two waiting for each other.
            if (other.standing && other.hasDestination && me.hasDestination &&
                FlatDistance(me.destination, other.destination) < kSamePlace &&
                ahead &&
                FlatDistance(other.at, me.destination) < FlatDistance(me.at, me.destination))
              c.waiting = true;
          }
        }
      }
    }
    agent.SetCrowding(c);
  }
}

void NavigationService::AddAgent(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationService::RemoveAgent(NavMeshAgent& agent) { std::erase(agents_, &agent); }

}  // namespace platform
