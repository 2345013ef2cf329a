// A walkable-surface mesh built with Recast from a triangle soup, and the
// queries made on it: walking paths between two points and nearest points.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

// Every area type; a mask is a set of area bits (bit 0: the walkable area).
inline constexpr int kAllAreas = -1;
inline constexpr int kWalkableArea = 0;

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;     // surfaces are kept this far from walls and edges
  float agentHeight = 2.0f;     // free height needed above a walkable surface
  float agentMaxClimb = 0.4f;   // highest step walked up without a ramp
  float agentMaxSlope = 45.0f;  // steepest walkable incline, degrees
  float cellSize = 0.15f;       // horizontal voxel size
  float cellHeight = 0.1f;      // vertical voxel size
  float minRegionArea = 2.0f;   // walkable islands smaller than this (square units) are dropped
};

// The bounds Build accepts, so every voxel count it derives fits its integers;
// content fields are checked against the same bounds when a scene loads.
inline constexpr float kNavMinCell = 0.01f;          // cellSize, cellHeight, agentHeight at least
inline constexpr float kNavMaxCell = 10.0f;          // cellSize, cellHeight at most
inline constexpr float kNavMaxAgent = 100.0f;        // agentRadius, agentHeight, agentMaxClimb at most
inline constexpr float kNavMaxRegionArea = 10000.0f;  // minRegionArea at most

enum class NavPathStatus { Complete, Partial, Invalid };

// A path query's result: the corner points from the start to the end (both
// included), each on the mesh. Reuse one NavPath to keep queries allocation-free.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;
  void Clear() {
    status = NavPathStatus::Invalid;
    corners.clear();
  }
};

struct NavMeshHit {
  bool hit = false;
  Vec3 position{0};  // the nearest point on the mesh
  float distance = 0;
  int mask = 0;  // area bit of the polygon found
};

namespace nav_detail {
struct DetourMesh;
}

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds from triangles (three indices each). `walkable` optionally holds one
  // byte per triangle: 0 keeps that triangle from ever being walked on (it
  // still blocks). On failure the previous mesh is gone and Error() says why.
  bool Build(std::span<const Vec3> vertices, std::span<const int> indices, const NavMeshBuildSettings& settings,
             std::span<const std::uint8_t> walkable = {});
  void Clear();
  bool IsBuilt() const;
  const std::string& Error() const { return error_; }
  const NavMeshBuildSettings& Settings() const { return settings_; }
  int PolygonCount() const;
  // Calls `edge(a, b)` for every edge of every polygon (shared edges once per
  // polygon), for drawing the mesh.
  template <class F>
  void ForEachEdge(F&& edge) const {
    VisitEdges([](void* f, Vec3 a, Vec3 b) { (*static_cast<F*>(f))(a, b); }, &edge);
  }
  // Changes on every build and clear, so holders of polygon ids know to re-place.
  std::uint64_t Version() const { return version_; }

  // Snaps both points onto the mesh (within QueryExtents()) and finds the
  // walking path. True for a complete or partial path; false (status Invalid,
  // no corners) when either end is off the mesh or no path exists.
  bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& out);
  // The nearest point on the mesh within maxDistance of `point`.
  bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit, int areaMask = kAllAreas);
  // How far from the mesh a query end point may lie (half sizes of a box).
  Vec3 QueryExtents() const;

  // The Detour objects, for the agents of this folder.
  nav_detail::DetourMesh& Detour() { return *detour_; }

 private:
  void VisitEdges(void (*visit)(void*, Vec3, Vec3), void* context) const;
  // Sets the mesh and its query up from Detour data (owned from here on).
  bool SetUp(unsigned char* data, int dataSize);
  std::unique_ptr<nav_detail::DetourMesh> detour_;
  NavMeshBuildSettings settings_;
  std::string error_;
  std::uint64_t version_ = 0;
};

}  // namespace platform
