// The Detour objects behind a NavMesh, shared by the mesh's own queries and by
// the agents that walk on it. Included only by sources of this folder.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/NavMesh.h"

namespace platform::nav_detail {

inline constexpr int kMaxPathPolys = 256;
inline constexpr int kMaxSearchNodes = 4096;

struct DetourMesh {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  float extents[3] = {1, 2, 1};
  // Scratch for one query at a time; the engine runs queries on one thread.
  dtPolyRef path[kMaxPathPolys];
  float straight[kMaxPathPolys * 3];
  dtPolyRef straightRefs[kMaxPathPolys];  // the polygon each corner of `straight` lies in
  dtPolyRef ray[kMaxPathPolys];           // the polygons a sight line crosses

  DetourMesh();
  ~DetourMesh();
  void Release();
};

inline const float* F(const Vec3& v) { return &v.x; }
inline float* F(Vec3& v) { return &v.x; }

// Polygons carry one flag bit per area, so an area mask is an include filter.
void SetAreaMask(dtQueryFilter& filter, int areaMask);

// The polygon under or nearest to `point` within the mesh's query extents;
// 0 when there is none. `snapped` is the nearest point on that polygon.
dtPolyRef Locate(const DetourMesh& d, const dtQueryFilter& filter, Vec3 point, Vec3& snapped);

// Polygon corridor from a located start to a located end. When the end cannot
// be reached the corridor stops at the nearest reachable polygon and `end` is
// moved onto it. Returns the polygon count (0: no path), fills d.path.
int FindCorridor(DetourMesh& d, const dtQueryFilter& filter, dtPolyRef startRef, Vec3 start, dtPolyRef endRef,
                 Vec3& end, bool& partial);

}  // namespace platform::nav_detail
