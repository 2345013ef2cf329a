// Building a navigation mesh from triangles and querying paths and nearest points on it.
#include "platform/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "NavScenes.h"
#include "platform/navigation/NavMeshSource.h"

using namespace platform;
using nav_test::CrossesSquare;
using nav_test::kObstacleHalf;
using nav_test::PathLength;

namespace {

Mat4 At(Vec3 p) { return glm::translate(Mat4(1.0f), p); }

// The floor's center at -0.5 with thickness 1 puts its top at y = 0. The obstacle's center at 1
// with height 2 makes it stand exactly on that top, covering x and z from -2 to 2.
NavMeshSource FloorWithObstacle() {
  NavMeshSource src;
  src.AddBox(At({0, -0.5f, 0}), Vec3(0), Vec3(20, 1, 20));
  src.AddBox(At({0, 1, 0}), Vec3(0), Vec3(2 * kObstacleHalf, 2, 2 * kObstacleHalf));
  return src;
}

// Each test gets a freshly built mesh with default settings. A failed assertion in SetUp is fatal,
// so the test body does not run against an unbuilt mesh.
struct NavMeshQueries : ::testing::Test {
  NavMesh mesh;
  void SetUp() override {
    const NavMeshSource src = FloorWithObstacle();
    ASSERT_TRUE(mesh.Build(src.vertices, src.indices, NavMeshBuildSettings{}, src.walkable)) << mesh.Error();
  }
};

TEST_F(NavMeshQueries, PathAcrossTheFloorGoesAroundTheObstacle) {
  NavPath path;
  ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0.5f}, {8, 0, -0.5f}, kAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the obstacle";
  EXPECT_NEAR(path.corners.front().x, -8, 0.01f);
  EXPECT_NEAR(path.corners.back().x, 8, 0.01f);
  EXPECT_NEAR(path.corners.back().z, -0.5f, 0.01f);
  // Whole segments are checked, not just corners: two corners outside the square can still be
  // joined by a line that cuts through it.
  for (std::size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(CrossesSquare(path.corners[i - 1], path.corners[i], kObstacleHalf + 0.3f))
        << "segment " << i << " cuts into the obstacle's clearance";
  for (const Vec3& c : path.corners) EXPECT_NEAR(c.y, 0, 0.15f);
  // Around, not a wide detour: the straight line is 16 long.
  EXPECT_GT(PathLength(path.corners), 16.5f);
  // Bending at corners 2.3 from the middle on both axes already takes about 16.9, so the lower
  // bound leaves a little room and this upper one rules out hugging the floor's edge.
  EXPECT_LT(PathLength(path.corners), 19.0f);
}

// found is the return value of CalculatePath. It is true for a partial path as well, so the status
// is needed to tell whether the end was reached.
struct PathCase {
  const char* name;
  Vec3 from, to;
  int mask;
  bool found;
  NavPathStatus status;
};

TEST_F(NavMeshQueries, PathResultsByCase) {
  // Ends slightly off the surface are pulled onto the mesh, while ends far away make the whole
  // query invalid. The mask holds one bit per area, so 0 allows no area and 1 << kWalkableArea
  // allows just that one.
  const PathCase cases[] = {
      {"open floor", {-8, 0, -8}, {-8, 0, 8}, kAllAreas, true, NavPathStatus::Complete},
      {"end a little above the floor", {-8, 0, -8}, {5, 1.2f, 6}, kAllAreas, true, NavPathStatus::Complete},
      {"onto the obstacle's top, out of climbing reach", {-8, 0, 0}, {0, 2, 0}, kAllAreas, true,
       NavPathStatus::Partial},
      {"end far off the mesh", {-8, 0, 0}, {0, 0, 50}, kAllAreas, false, NavPathStatus::Invalid},
      {"start far off the mesh", {0, -30, 0}, {8, 0, 0}, kAllAreas, false, NavPathStatus::Invalid},
      {"no area allowed", {-8, 0, 0}, {8, 0, 0}, 0, false, NavPathStatus::Invalid},
      {"walkable area only", {-8, 0, 0}, {8, 0, 0}, 1 << kWalkableArea, true, NavPathStatus::Complete},
  };
  NavPath path;
  for (const PathCase& c : cases) {
    path.corners.assign(3, Vec3(7));  // stale content must not survive
    EXPECT_EQ(mesh.CalculatePath(c.from, c.to, c.mask, path), c.found) << c.name;
    EXPECT_EQ(path.status, c.status) << c.name;
    // The corners are empty exactly when no path was found, so a failed query has to clear what
    // the caller passed in.
    EXPECT_EQ(path.corners.empty(), !c.found) << c.name;
  }
}

TEST_F(NavMeshQueries, PartialPathEndsOnTheFloorBesideTheUnreachableTop) {
  NavPath path;
  ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {0, 2, 0}, kAllAreas, path));
  ASSERT_EQ(path.status, NavPathStatus::Partial);
  const Vec3 end = path.corners.back();
  EXPECT_NEAR(end.y, 0, 0.15f);
  // The larger of |x| and |z| compares a point with a square around the origin: above 2 it lies
  // outside the obstacle's footprint, and below 3 it is within one unit of the footprint along
  // each axis.
  EXPECT_GT(std::max(std::abs(end.x), std::abs(end.z)), kObstacleHalf) << "the end is outside the obstacle";
  EXPECT_LT(std::max(std::abs(end.x), std::abs(end.z)), kObstacleHalf + 1.0f) << "and as close to it as it gets";
}

struct SampleCase {
  const char* name;
  Vec3 point;
  float maxDistance;
  int mask;
  bool hit;
};

TEST_F(NavMeshQueries, SamplePositionByCase) {
  const SampleCase cases[] = {
      {"on the floor", {5, 0, 5}, 0.5f, kAllAreas, true},
      {"five above the floor", {5, 5, 5}, 6, kAllAreas, true},
      {"five above the floor, searching three", {5, 5, 5}, 3, kAllAreas, false},
      {"inside the obstacle's foot", {0, 0.2f, 1.5f}, 3, kAllAreas, true},
      {"walkable areas excluded", {5, 0, 5}, 1, 0, false},
      {"negative distance", {5, 0, 5}, -1, kAllAreas, false},
  };
  for (const SampleCase& c : cases) {
    NavMeshHit hit;
    // Starts at the opposite of the expected value, so a query that returns the right result but
    // leaves the flag unwritten still fails.
    hit.hit = !c.hit;
    EXPECT_EQ(mesh.SamplePosition(c.point, c.maxDistance, hit, c.mask), c.hit) << c.name;
    EXPECT_EQ(hit.hit, c.hit) << c.name;
    // Distance, position and mask are checked for hits alone; a miss promises nothing about them
    // here.
    if (!c.hit) continue;
    EXPECT_LE(hit.distance, c.maxDistance) << c.name;
    // The distance is measured to the returned position in three dimensions, so the drop of about
    // five from above the floor counts against maxDistance. That is why the same point misses with
    // a search of three.
    EXPECT_NEAR(hit.distance, Distance(c.point, hit.position), 1e-4f) << c.name;
    EXPECT_EQ(hit.mask, 1 << kWalkableArea) << c.name;
  }
}

TEST_F(NavMeshQueries, SampledPointsLieOnTheWalkableSurface) {
  NavMeshHit above, inside;
  ASSERT_TRUE(mesh.SamplePosition({5, 5, 5}, 6, above));
  // The nearest point of a flat floor is straight below, so x and z must stay put. Height gets a
  // looser tolerance because the mesh surface only approximates the source triangles.
  EXPECT_NEAR(above.position.x, 5, 1e-4f);
  EXPECT_NEAR(above.position.z, 5, 1e-4f);
  EXPECT_NEAR(above.position.y, 0, 0.15f);
  // The point is 0.5 inside the obstacle's +z side and 2 from its x sides, so the nearest walkable
  // ground lies across the +z edge with x unchanged.
  ASSERT_TRUE(mesh.SamplePosition({0, 0.2f, 1.5f}, 3, inside));
  EXPECT_NEAR(inside.position.y, 0, 0.15f);
  EXPECT_NEAR(inside.position.x, 0, 0.05f);
  EXPECT_GT(inside.position.z, kObstacleHalf + 0.3f) << "pushed out by the agent radius";
}

// ---- Settings and failures ---------------------------------------------------

TEST(NavMeshBuild, AgentRadiusSetsTheClearanceAroundObstacles) {
  const NavMeshSource src = FloorWithObstacle();
  // The accepted ranges are 0.2 to 1.0 for radius 0.5 and 1.2 to 2.0 for radius 1.5. They do not
  // overlap, so a build that ignored the setting would fail one of them.
  for (float radius : {0.5f, 1.5f}) {
    NavMeshBuildSettings s;
    s.agentRadius = radius;
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(src.vertices, src.indices, s, src.walkable)) << mesh.Error();
    NavPath path;
    ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {8, 0, 0}, kAllAreas, path));
    float nearest = 1e9f;
    for (const Vec3& c : path.corners) {
      // Distance from a corner to the obstacle's square in the ground plane: each axis counts the
      // part beyond the side, or 0 when within it. A corner at (2.3, 2.4) gives 0.3 and 0.4, so
      // 0.5. The path's ends are 6 away, so the bends decide the minimum.
      const float dx = std::max(std::abs(c.x) - kObstacleHalf, 0.0f), dz = std::max(std::abs(c.z) - kObstacleHalf, 0.0f);
      nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
    }
    EXPECT_GT(nearest, radius - 0.3f) << "radius " << radius;
    EXPECT_LT(nearest, radius + 0.5f) << "radius " << radius;
  }
}

TEST(NavMeshBuild, ClimbDecidesWhetherAStepIsReachable) {
  NavMeshSource src;
  src.AddBox(At({0, -0.5f, 0}), Vec3(0), Vec3(20, 1, 20));
  src.AddBox(At({5, 0.15f, 0}), Vec3(0), Vec3(6, 0.3f, 6));  // a step 0.3 high
  struct {
    float climb;
    NavPathStatus status;
  } cases[] = {{0.4f, NavPathStatus::Complete}, {0.2f, NavPathStatus::Partial}};
  // The two climbs lie on either side of the 0.3 step. The target is the middle of the step's top;
  // when it can't be reached the query still succeeds, with a partial path, so the status tells
  // the cases apart.
  for (const auto& c : cases) {
    NavMeshBuildSettings s;
    s.agentMaxClimb = c.climb;
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(src.vertices, src.indices, s, src.walkable)) << mesh.Error();
    NavPath path;
    ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {5, 0.3f, 0}, kAllAreas, path)) << "climb " << c.climb;
    EXPECT_EQ(path.status, c.status) << "climb " << c.climb;
  }
}

TEST(NavMeshBuild, SlopeDecidesWhetherAnInclineIsWalkable) {
  NavMeshSource src;
  // Rotating after the move tilts the slab about its own center at y = 10, not about the world
  // origin.
  const Mat4 tilted = glm::rotate(At({0, 10, 0}), 30.0f * kDeg2Rad, Vec3(0, 0, 1));
  src.AddBox(tilted, Vec3(0), Vec3(8, 0.2f, 8));
  for (float slope : {45.0f, 20.0f}) {
    NavMeshBuildSettings s;
    s.agentMaxSlope = slope;
    NavMesh mesh;
    const bool built = mesh.Build(src.vertices, src.indices, s, src.walkable);
    NavMeshHit hit;
    // With the limit below the incline, the build may fail or the mesh may lack this spot; both
    // count as not walkable. The slab's top above its center is at about 10.115, so the sample
    // point lies just beneath it, well within reach.
    const bool onIncline = built && mesh.SamplePosition({0, 10.1f, 0}, 0.5f, hit);
    EXPECT_EQ(onIncline, slope > 30) << "max slope " << slope;
  }
}

// The slab is only 0.1 high, so its height is no reason to go around it; the canWalk flag is. The
// floor underneath must not be walked through it either.
TEST(NavMeshBuild, MarkedTrianglesBlockButAreNeverWalked) {
  NavMeshSource src;
  src.AddBox(At({0, -0.5f, 0}), Vec3(0), Vec3(20, 1, 20));
  src.AddBox(At({0, 0.05f, 0}), Vec3(0), Vec3(6, 0.1f, 6), /*canWalk=*/false);  // a flat, climbable slab
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(src.vertices, src.indices, NavMeshBuildSettings{}, src.walkable)) << mesh.Error();
  NavPath path;
  ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {8, 0, 0}, kAllAreas, path));
  ASSERT_GE(path.corners.size(), 3u);
  // The slab reaches 3 from the middle, and 0.3 more demands some clearance for the agent, as with
  // the obstacle.
  for (std::size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(CrossesSquare(path.corners[i - 1], path.corners[i], 3.3f));
}

TEST(NavMeshBuild, FailuresLeaveNoMeshAndSayWhy) {
  const NavMeshSource good = FloorWithObstacle();
  NavMeshSource unwalkable;
  unwalkable.AddBox(At({0, -0.5f, 0}), Vec3(0), Vec3(20, 1, 20), false);
  NavMeshBuildSettings zeroCell;
  zeroCell.cellSize = 0;
  const std::vector<int> badIndex = {0, 1, 99};

  // The spans own nothing: the sources and badIndex above have to outlive the cases. Each case
  // breaks one input and leaves the others valid or empty.
  struct Case {
    const char* name;
    std::span<const Vec3> vertices;
    std::span<const int> indices;
    std::span<const std::uint8_t> walkable;
    NavMeshBuildSettings settings;
  } cases[] = {
      {"no triangles", {}, {}, {}, {}},
      {"index past the vertices", good.vertices, badIndex, {}, {}},
      {"nothing walkable", unwalkable.vertices, unwalkable.indices, unwalkable.walkable, {}},
      {"zero cell size", good.vertices, good.indices, good.walkable, zeroCell},
      {"flags for other triangles", good.vertices, good.indices, std::span(good.walkable).first(3), {}},
  };
  for (const Case& c : cases) {
    NavMesh mesh;
    // Starting from a good mesh shows that a failed build discards the old one instead of leaving
    // it in use.
    ASSERT_TRUE(mesh.Build(good.vertices, good.indices, NavMeshBuildSettings{}, good.walkable));
    const auto before = mesh.Version();
    EXPECT_FALSE(mesh.Build(c.vertices, c.indices, c.settings, c.walkable)) << c.name;
    EXPECT_FALSE(mesh.IsBuilt()) << c.name;
    EXPECT_FALSE(mesh.Error().empty()) << c.name;
    // The version changes on failure too, so anything that compares versions notices that the mesh
    // it knew is gone.
    EXPECT_NE(mesh.Version(), before) << c.name;
    NavPath path;
    EXPECT_FALSE(mesh.CalculatePath({-8, 0, 0}, {8, 0, 0}, kAllAreas, path)) << c.name;
  }
}

TEST(NavMeshBuild, SameInputGivesTheSameMeshAndPaths) {
  const NavMeshSource src = FloorWithObstacle();
  NavMesh a, b;
  ASSERT_TRUE(a.Build(src.vertices, src.indices, NavMeshBuildSettings{}, src.walkable));
  ASSERT_TRUE(b.Build(src.vertices, src.indices, NavMeshBuildSettings{}, src.walkable));
  EXPECT_EQ(a.PolygonCount(), b.PolygonCount());
  NavPath pa, pb;
  ASSERT_TRUE(a.CalculatePath({-8, 0, 3}, {7, 0, -4}, kAllAreas, pa));
  ASSERT_TRUE(b.CalculatePath({-8, 0, 3}, {7, 0, -4}, kAllAreas, pb));
  // Sizes must match before the loop, which indexes both lists by the first one's length. The
  // corners are then compared exactly, without tolerance.
  ASSERT_EQ(pa.corners.size(), pb.corners.size());
  for (std::size_t i = 0; i < pa.corners.size(); ++i) EXPECT_EQ(pa.corners[i], pb.corners[i]);
}

}  // namespace

namespace {

// A mesh built before is set up again from its kept data only for the very
// same input: moving the obstacle, or a mesh of the first input built again
// after the other, each gives its own answer.
TEST(NavMeshBuild, AMeshIsReusedOnlyForTheSameGeometry) {
  NavMeshSource moved;
  moved.AddBox(At({0, -0.5f, 0}), Vec3(0), Vec3(20, 1, 20));
  moved.AddBox(At({0, 1, 6}), Vec3(0), Vec3(2 * kObstacleHalf, 2, 2 * kObstacleHalf));
  const NavMeshSource first = FloorWithObstacle();
  // Along z = 0 the first obstacle stands in the way, the moved one does not.
  const struct {
    const NavMeshSource* source;
    bool detour;
  } builds[] = {{&first, true}, {&moved, false}, {&first, true}, {&moved, false}};
  for (const auto& b : builds) {
    // A new mesh each round, so nothing can be carried over inside the object itself.
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(b.source->vertices, b.source->indices, NavMeshBuildSettings{}, b.source->walkable));
    NavPath path;
    ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {8, 0, 0}, kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // A straight path has just its two ends as corners; a third one means a bend around the
    // obstacle.
    EXPECT_EQ(path.corners.size() > 2, b.detour) << (b.source == &first ? "first" : "moved");
  }
}

}  // namespace
