/*
 * Turns triangles into a Detour navigation mesh and answers queries on it. Build checks its input,
 * then either copies the data kept from an identical earlier build or runs Recast's stages from
 * voxels to polygons, and both ways end in SetUp, which creates the mesh and its query object. A
 * path query snaps both ends, searches a corridor of polygons, pulls it into corners and then
 * drops corners that a clear sight line makes needless. The path, ray and corner buffers live in
 * the shared DetourMesh, so a later query overwrites the results of an earlier one. The version
 * number tells holders of polygon ids when those ids have expired.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/navigation/NavMeshDetour.h"

namespace platform {

namespace nav_detail {

DetourMesh::DetourMesh() = default;
DetourMesh::~DetourMesh() { Release(); }

// The query goes before the mesh it points into. Nulling both makes a second call harmless, which
// matters because Clear, SetUp's failure branches and the destructor can follow one another.
void DetourMesh::Release() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  query = nullptr;
  mesh = nullptr;
}

// Detour keeps 16 flag bits per polygon, so the mask is cut to its low 16: kAllAreas (-1) becomes
// 0xffff. Build gives polygons the flag 1 (bit 0), so masks 1 and -1 match them, while 2 or 0
// matches nothing.
void SetAreaMask(dtQueryFilter& filter, int areaMask) {
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
}

// Returns 0 when there is no query object, the call fails, or no matching polygon lies in the
// search box; Detour reports an empty box as success with a zero ref. `snapped` is written on a
// hit alone, so callers preset it.
dtPolyRef Locate(const DetourMesh& d, const dtQueryFilter& filter, Vec3 point, Vec3& snapped) {
  if (!d.query) return 0;
  dtPolyRef ref = 0;
  Vec3 nearest = point;
  if (dtStatusFailed(d.query->findNearestPoly(F(point), d.extents, &filter, &ref, F(nearest)))) return 0;
  if (ref) snapped = nearest;
  return ref;
}

// Leaves the polygon ids in d.path and returns how many there are, or 0 for no path. Needs a live
// query and two non-zero refs. `end` is also an output: for a partial path it moves to the nearest
// point on the last polygon reached.
int FindCorridor(DetourMesh& d, const dtQueryFilter& filter, dtPolyRef startRef, Vec3 start, dtPolyRef endRef,
                 Vec3& end, bool& partial) {
  partial = false;
  int count = 0;
  const dtStatus status = d.query->findPath(startRef, endRef, F(start), F(end), &filter, d.path, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return 0;
  if (d.path[count - 1] != endRef) {
    // The search ran out of reachable polygons (or of buffer): walk as close as it got.
    partial = true;
    Vec3 closest = end;
    d.query->closestPointOnPoly(d.path[count - 1], F(end), F(closest), nullptr);
    end = closest;
  }
  return count;
}

// Whether the straight line from `from` (in polygon `fromRef`) to `to` stays
// on walkable polygons all the way and ends on the surface at `to` (not on a
// level above or below it).
bool InSight(DetourMesh& d, const dtQueryFilter& filter, dtPolyRef fromRef, Vec3 from, Vec3 to) {
  float t = 0;
  float normal[3];
  int count = 0;
  const dtStatus status = d.query->raycast(fromRef, F(from), F(to), &filter, &t, normal, d.ray, &count, kMaxPathPolys);
  // Detour sets t to FLT_MAX when the ray reaches its end without meeting a wall. A ray that
  // overflowed the buffer is refused too, since its last stored polygon need not be the one under
  // `to`.
  if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || t != FLT_MAX || count == 0) return false;
  // The ray ignores height, so the end is checked against the last polygon crossed. With `to` on a
  // balcony 3 units above the floor the ray ran along, the closest point is 3 away, not under 0.5,
  // and the answer is false.
  Vec3 onLast = to;
  if (dtStatusFailed(d.query->closestPointOnPoly(d.ray[count - 1], F(to), F(onLast), nullptr))) return false;
  return Distance(onLast, to) < 0.5f;
}

}  // namespace nav_detail

using nav_detail::F;

// The DetourMesh exists for the whole life of the NavMesh, empty or not, so methods test its mesh
// or query pointer and not detour_ itself.
NavMesh::NavMesh() : detour_(std::make_unique<nav_detail::DetourMesh>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::IsBuilt() const { return detour_->mesh != nullptr; }

// The version rises even if nothing was built. A successful Build raises it twice, here and at the
// end of SetUp, so holders should compare for inequality and not expect steps of one.
void NavMesh::Clear() {
  detour_->Release();
  ++version_;
}

int NavMesh::PolygonCount() const {
  if (!detour_->mesh) return 0;
  const dtNavMesh& m = *detour_->mesh;
  int n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    // A tile slot without a header is empty and has no polygons to count.
    if (tile && tile->header) n += tile->header->polyCount;
  }
  return n;
}

// The plain function pointer and context let the header's ForEachEdge template call in here
// without the header knowing Detour's types.
void NavMesh::VisitEdges(void (*visit)(void*, Vec3, Vec3), void* context) const {
  if (!detour_->mesh) return;
  const dtNavMesh& m = *detour_->mesh;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // An off-mesh connection is a link between two points and has no outline to draw.
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* a = &tile->verts[poly.verts[v] * 3];
        // The modulo closes the outline: four vertices give the edges 0-1, 1-2, 2-3 and 3-0.
        const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
        visit(context, Vec3(a[0], a[1], a[2]), Vec3(b[0], b[1], b[2]));
      }
    }
  }
}

Vec3 NavMesh::QueryExtents() const { return {detour_->extents[0], detour_->extents[1], detour_->extents[2]}; }

namespace {

// Owns the Recast intermediates of one build.
struct RecastBuild {
  // False turns off Recast's logging and timers for this context.
  rcContext ctx{false};
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* poly = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // Frees whatever was allocated so far on every return from Build; Recast's free functions accept
  // null for stages not reached.
  ~RecastBuild() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
  }
};

// NaN fails both comparisons, so a NaN setting is refused along with those out of range.
bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Meshes built before, by their exact input: the game-play scene reloads its
// town with every mission, and the same geometry gives the same mesh, so it
// is set up from the kept data instead of being built again.
struct BuiltMesh {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  std::vector<std::uint8_t> walkable;
  NavMeshBuildSettings settings;
  std::vector<unsigned char> data;
};
// Each entry holds full copies of its input and output, so this count bounds the memory kept.
constexpr std::size_t kBuiltMeshesKept = 4;

// One list serves every NavMesh and lasts until the program ends. It has no lock, so builds must
// not run on several threads at once.
std::vector<BuiltMesh>& BuiltMeshes() {
  static std::vector<BuiltMesh> kept;
  return kept;
}

// Compares exactly, without tolerance. A new setting that affects the mesh must be added here, or
// a build would get data made with another value.
bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
  return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.agentMaxClimb == b.agentMaxClimb &&
         a.agentMaxSlope == b.agentMaxSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
         a.minRegionArea == b.minRegionArea;
}

// Compares the whole content, with the cheap settings test first. An empty `walkable` and one
// filled with ones count as different inputs. The pointer returned is good until the next
// KeepBuilt, which may erase entries or move the vector's storage.
const BuiltMesh* FindBuilt(std::span<const Vec3> vertices, std::span<const int> indices,
                           const NavMeshBuildSettings& settings, std::span<const std::uint8_t> walkable) {
  for (const BuiltMesh& m : BuiltMeshes())
    if (SameSettings(m.settings, settings) && std::ranges::equal(m.vertices, vertices) &&
        std::ranges::equal(m.indices, indices) && std::ranges::equal(m.walkable, walkable))
      return &m;
  return nullptr;
}

void KeepBuilt(std::span<const Vec3> vertices, std::span<const int> indices, const NavMeshBuildSettings& settings,
               std::span<const std::uint8_t> walkable, const unsigned char* data, int size) {
  std::vector<BuiltMesh>& kept = BuiltMeshes();
  // Drops the entry added first, however recently it was used: a fifth mesh pushes out the first.
  if (kept.size() >= kBuiltMeshesKept) kept.erase(kept.begin());
  kept.push_back({{vertices.begin(), vertices.end()},
                  {indices.begin(), indices.end()},
                  {walkable.begin(), walkable.end()},
                  settings,
                  {data, data + size}});
}

}  // namespace

bool NavMesh::Build(std::span<const Vec3> vertices, std::span<const int> indices, const NavMeshBuildSettings& settings,
                    std::span<const std::uint8_t> walkable) {
  // Clearing before the checks means a refused input also leaves no mesh, as the header promises.
  Clear();
  settings_ = settings;
  error_.clear();
  auto fail = [this](std::string why) {
    error_ = std::move(why);
    return false;
  };

  const NavMeshBuildSettings& s = settings;
  if (!Within(s.cellSize, kNavMinCell, kNavMaxCell) || !Within(s.cellHeight, kNavMinCell, kNavMaxCell))
    return fail("the cell size and height must be from 0.01 to 10");
  if (!Within(s.agentHeight, kNavMinCell, kNavMaxAgent) || !Within(s.agentRadius, 0, kNavMaxAgent) ||
      !Within(s.agentMaxClimb, 0, kNavMaxAgent) || !Within(s.minRegionArea, 0, kNavMaxRegionArea) ||
      !Within(s.agentMaxSlope, 0, 90))
    return fail("the agent height must be from 0.01 to 100, its radius and climb from 0 to 100, its slope from 0 to "
                "90 degrees, and the smallest region from 0 to 10000");
  if (indices.empty() || indices.size() % 3 != 0) return fail("there is no geometry to build from");
  const int vertexCount = static_cast<int>(vertices.size());
  const int triangleCount = static_cast<int>(indices.size() / 3);
  // Recast reads vertices through these indices without checking them, so a bad one must be caught
  // before any stage runs.
  for (int i : indices)
    if (i < 0 || i >= vertexCount) return fail("a triangle refers to a missing vertex");
  // One infinite or NaN coordinate would spoil the bounds, and the grid size derived from them.
  for (const Vec3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return fail("a vertex is not finite");
  if (!walkable.empty() && walkable.size() != static_cast<std::size_t>(triangleCount))
    return fail("the walkable flags do not match the triangles");

  if (const BuiltMesh* built = FindBuilt(vertices, indices, settings, walkable)) {
    // Detour will own and later free this block, so it must come from dtAlloc and be a copy; the
    // kept data has to outlive this mesh.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(built->data.size()), DT_ALLOC_PERM));
    if (!data) return fail("out of memory for the navigation data");
    std::copy(built->data.begin(), built->data.end(), data);
    return SetUp(data, static_cast<int>(built->data.size()));
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so voxels never grant more than was asked.
  // Radius 0.5 with cells of 0.15 is 3.33, so 4 cells or 0.6 units are kept clear; climb 0.4 with
  // cell height 0.15 is 2.67, so 2 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Turns square units into cells: 2 / (0.15 * 0.15) is 88.9, cut to 88. The merge size below is a
  // fixed 400 cells, so its real area changes with the cell size (9 square units at 0.15).
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(F(vertices[0]), vertexCount, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // A side shorter than half a cell rounds to zero cells, as with a single upright wall along one
  // axis.
  if (cfg.width <= 0 || cfg.height <= 0) return fail("the geometry has no horizontal extent");
  // Multiplied as double because the product can exceed an int: 100000 by 100000 cells is 10
  // billion. The limit equals 4000 by 4000 cells, or 600 by 600 units at a cell size of 0.15.
  if (static_cast<double>(cfg.width) * cfg.height > 16.0e6) return fail("the area is too large for the cell size");

  RecastBuild b;
  b.solid = rcAllocHeightfield();
  if (!b.solid || !rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for the height field");

  // Starts as null because Recast marks the triangles that are shallow enough and leaves the
  // others as they are. The caller's flags come after that, so they win over the slope test; such
  // triangles are still rasterised and still block.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, F(vertices[0]), vertexCount, indices.data(), triangleCount,
                          areas.data());
  for (std::size_t i = 0; i < walkable.size(); ++i)
    if (walkable[i] == 0) areas[i] = RC_NULL_AREA;
  if (!rcRasterizeTriangles(&b.ctx, F(vertices[0]), vertexCount, indices.data(), areas.data(), triangleCount, *b.solid,
                            cfg.walkableClimb))
    return fail("the triangles could not be rasterised");

  // This filter makes low steps walkable, while the next two take walkability away at ledges and
  // under low ceilings. It runs first so that the spans it adds are tested as well.
  rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
  rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
  rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);

  b.chf = rcAllocCompactHeightfield();
  if (!b.chf || !rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
    return fail("out of memory for the compact height field");
  // A low object that may not be walked on merges into the floor beneath it
  // when rasterised (the walkable floor wins), so its footprint is cleared
  // here, before the agent radius keeps agents clear of it.
  const float reach = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  for (std::size_t t = 0; t < walkable.size(); ++t) {
    if (walkable[t] != 0) continue;
    float tri[9];
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (int k = 0; k < 3; ++k) {
      const Vec3& v = vertices[static_cast<std::size_t>(indices[3 * t + static_cast<std::size_t>(k)])];
      tri[3 * k] = v.x;
      tri[3 * k + 1] = v.y;
      tri[3 * k + 2] = v.z;
      lo = std::min(lo, v.y);
      hi = std::max(hi, v.y);
    }
    // The height range is widened by the climb so it takes in the floor just below. With a reach
    // of 0.4, a triangle between heights 0.2 and 0.3 clears spans from -0.2 to 0.7.
    rcMarkConvexPolyArea(&b.ctx, tri, 3, lo - reach, hi + reach, RC_NULL_AREA, *b.chf);
  }
  if (!rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.chf)) return fail("the agent radius could not be applied");
  // rcBuildRegions grows its regions from this field, so it must exist first, and must be computed
  // after the erosion has settled which cells are walkable. The 0 passed there is the border size:
  // this is a single tile without neighbours.
  if (!rcBuildDistanceField(&b.ctx, *b.chf)) return fail("the distance field could not be built");
  if (!rcBuildRegions(&b.ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("the walkable regions could not be built");

  b.contours = rcAllocContourSet();
  if (!b.contours || !rcBuildContours(&b.ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
    return fail("the region outlines could not be built");
  // Recast can succeed with nothing left to walk on, for instance when all slopes are too steep,
  // so an empty result gets its own message here and after the polygon stage.
  if (b.contours->nconts == 0) return fail("no walkable surface");
  b.poly = rcAllocPolyMesh();
  // Recast stores vertex indices in 16 bits, so a very large or ragged area can fail at this
  // stage.
  if (!b.poly || !rcBuildPolyMesh(&b.ctx, *b.contours, cfg.maxVertsPerPoly, *b.poly))
    return fail("the polygons could not be built (too many vertices?)");
  if (b.poly->npolys == 0) return fail("no walkable surface");
  b.detail = rcAllocPolyMeshDetail();
  if (!b.detail ||
      !rcBuildPolyMeshDetail(&b.ctx, *b.poly, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail))
    return fail("the surface heights could not be sampled");

  std::vector<unsigned short> flags(static_cast<std::size_t>(b.poly->npolys));
  for (int i = 0; i < b.poly->npolys; ++i) {
    // Everything Recast kept is the one walkable area.
    b.poly->areas[i] = kWalkableArea;
    flags[static_cast<std::size_t>(i)] = static_cast<unsigned short>(1u << kWalkableArea);
  }

  // Zeroed, so there are no off-mesh connections and the tile sits at grid position 0. The agent
  // sizes below are in world units, not in the voxel counts used by cfg.
  dtNavMeshCreateParams params{};
  params.verts = b.poly->verts;
  params.vertCount = b.poly->nverts;
  params.polys = b.poly->polys;
  params.polyAreas = b.poly->areas;
  params.polyFlags = flags.data();
  params.polyCount = b.poly->npolys;
  params.nvp = b.poly->nvp;
  params.detailMeshes = b.detail->meshes;
  params.detailVerts = b.detail->verts;
  params.detailVertsCount = b.detail->nverts;
  params.detailTris = b.detail->tris;
  params.detailTriCount = b.detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, b.poly->bmin);
  rcVcopy(params.bmax, b.poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets Detour's box searches, such as findNearestPoly, skip most polygons.
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  // Packs copies of all the arrays into one block from dtAlloc, so `b` and `flags` may be
  // destroyed when Build returns.
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the navigation data could not be created");
  // Kept before SetUp, which takes the block over and frees it if it fails.
  KeepBuilt(vertices, indices, settings, walkable, data, dataSize);
  return SetUp(data, dataSize);
}

// Both ways through Build end here, with settings_ already stored and the old mesh released.
// Whatever the outcome, the caller must not touch `data` again.
bool NavMesh::SetUp(unsigned char* data, int dataSize) {
  const NavMeshBuildSettings& s = settings_;
  auto fail = [this](std::string why) {
    error_ = std::move(why);
    return false;
  };
  nav_detail::DetourMesh& d = *detour_;
  d.mesh = dtAllocNavMesh();
  if (!d.mesh) {
    dtFree(data);
    return fail("out of memory for the navigation mesh");
  }
  // On success the flag makes the mesh free the block itself; on failure the block was not taken
  // over and is freed by hand.
  if (dtStatusFailed(d.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    d.Release();
    return fail("the navigation mesh could not be set up");
  }
  d.query = dtAllocNavMeshQuery();
  if (!d.query || dtStatusFailed(d.query->init(d.mesh, nav_detail::kMaxSearchNodes))) {
    // No dtFree here: the mesh owns the data by now, and releasing it frees both.
    d.Release();
    return fail("the path search could not be set up");
  }
  // End points may sit beside an obstacle (the surface keeps the agent radius
  // from it) or up to an agent's height above the floor.
  const float horizontal = std::max(1.0f, 2.0f * s.agentRadius);
  d.extents[0] = horizontal;
  d.extents[1] = s.agentHeight;
  d.extents[2] = horizontal;
  ++version_;
  return true;
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& out) {
  // Cleared first, so every early return leaves status Invalid and no corners.
  out.Clear();
  nav_detail::DetourMesh& d = *detour_;
  if (!d.query) return false;
  dtQueryFilter filter;
  nav_detail::SetAreaMask(filter, areaMask);
  Vec3 start = from, end = to;
  const dtPolyRef startRef = nav_detail::Locate(d, filter, from, start);
  const dtPolyRef endRef = nav_detail::Locate(d, filter, to, end);
  if (!startRef || !endRef) return false;
  bool partial = false;
  // For a partial path this moves `end`, so the corners below lead to the reachable point and not
  // to the target.
  const int polys = nav_detail::FindCorridor(d, filter, startRef, start, endRef, end, partial);
  if (polys == 0) return false;
  int count = 0;
  if (dtStatusFailed(d.query->findStraightPath(F(start), F(end), d.path, polys, d.straight, nullptr, d.straightRefs,
                                               &count, nav_detail::kMaxPathPolys)) ||
      count == 0)
    return false;
  auto corner = [&d](int i) { return Vec3(d.straight[3 * i], d.straight[3 * i + 1], d.straight[3 * i + 2]); };
  // The corridor search weighs each step between polygons by the middles of
  // their shared edges, so where long thin polygons fan out round a small
  // hole (a lamp post) it can choose polygons that bend round the hole while
  // a straight line beside it is clear; pulled tight inside that corridor the
  // path still makes the detour. So from each corner kept, the next is the
  // farthest later corner in clear sight along the mesh. At most 64 sight
  // lines are tried; past them the corners stay as pulled.
  out.corners.push_back(corner(0));
  int sightLines = 64;
  // Looks from the far end backwards. With corners 0 to 4 and 3 the farthest visible from 0, the
  // lines to 4 and 3 are tried and 3 is kept; from 3 the neighbour 4 is taken without a test. The
  // 64 tries are shared by the whole path, and the last corner is reached in every case.
  for (int at = 0; at < count - 1;) {
    int next = at + 1;
    // A ray needs a polygon to start from, so a corner without one goes on to its neighbour.
    if (d.straightRefs[at] != 0)
      for (int far = count - 1; far > at + 1 && sightLines > 0; --far) {
        --sightLines;
        if (nav_detail::InSight(d, filter, d.straightRefs[at], corner(at), corner(far))) {
          next = far;
          break;
        }
      }
    out.corners.push_back(corner(next));
    at = next;
  }
  out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

bool NavMesh::SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  nav_detail::DetourMesh& d = *detour_;
  // Written as a negation so that NaN is refused as well as negative distances.
  if (!d.query || !(maxDistance >= 0)) return false;
  dtQueryFilter filter;
  nav_detail::SetAreaMask(filter, areaMask);
  // The cap keeps the search box finite when the caller passes infinity.
  const float r = std::min(maxDistance, 1.0e6f);
  const float extents[3] = {r, r, r};
  dtPolyRef ref = 0;
  Vec3 nearest = point;
  if (dtStatusFailed(d.query->findNearestPoly(F(point), extents, &filter, &ref, F(nearest))) || !ref) return false;
  const float distance = Distance(point, nearest);
  // The box reaches farther at its corners than the distance allowed: with a limit of 1, a point
  // off by 0.9 in both x and z is found but lies 1.27 away.
  if (distance > maxDistance) return false;
  unsigned char area = 0;
  d.mesh->getPolyArea(ref, &area);
  hit.hit = true;
  hit.position = nearest;
  hit.distance = distance;
  hit.mask = 1 << area;
  return true;
}

}  // namespace platform
