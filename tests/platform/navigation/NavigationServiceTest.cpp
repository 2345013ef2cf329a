// The navigation mesh of the live scenes: gathered from navigation-static
// objects when a scene goes live, with the scene's agent settings.
#include "platform/navigation/NavigationService.h"

#include <gtest/gtest.h>

#include "NavScenes.h"
#include "platform/navigation/NavigationStatic.h"
#include "support/Testing.h"

using namespace platform;
using namespace nav_test;
using testing_support::TestEngine;

namespace {

// The warning names the scene, here the default name that SceneJson gives. Tests compare it as a
// prefix because the text after it varies with the cause.
constexpr const char* kBuildWarning = "Navigation mesh not built for Navigation Test";

struct NavScene : ::testing::Test {
  TestEngine t;
  NavMesh& Mesh() { return Navigation().Mesh(); }
  // Counts the entries now in the log, so a test that loads several scenes has to clear the log
  // between them.
  std::size_t BuildWarnings() {
    std::size_t n = 0;
    for (const auto& e : t.log().Entries())
      if (e.level == LogLevel::Warning && e.text.starts_with("Navigation mesh not built")) ++n;
    return n;
  }
  // Corners of the path across the floor, past the middle.
  std::size_t CornersAcross() {
    NavPath path;
    // A missing path is recorded as a failure but does not stop the test. Callers compare the
    // count with 2, the corners of a straight path.
    EXPECT_TRUE(Mesh().CalculatePath({-8, 0, 0}, {8, 0, 0}, kAllAreas, path));
    return path.corners.size();
  }
};

TEST_F(NavScene, GoingLiveBuildsFromTheMarkedBoxesInWorldSpace) {
  // The floor hangs under a moved parent; the obstacle is stretched to 8 wide along x.
  Json ground = Obj("Ground", Vec3(100, 0, 0), Json::array(), Json::array({Floor()}));
  Json obstacle = Obstacle();
  obstacle["position"] = V(Vec3(100, 1, 0));
  obstacle["scale"] = V(Vec3(2, 1, 1));
  t.Load(SceneJson(Json::array({ground, obstacle})));

  ASSERT_TRUE(Mesh().IsBuilt());
  EXPECT_EQ(BuildWarnings(), 0u);
  NavPath path;
  EXPECT_TRUE(Mesh().CalculatePath({92, 0, -8}, {108, 0, 8}, kAllAreas, path));
  // Were the parent's position ignored, the floor would lie around the origin and this query would
  // succeed.
  EXPECT_FALSE(Mesh().CalculatePath({-8, 0, 0}, {0, 0, 8}, kAllAreas, path)) << "nothing is left at the origin";
  NavMeshHit hit;
  // Within the stretched footprint (x 96 to 104): pushed out past its end.
  ASSERT_TRUE(Mesh().SamplePosition({103.5f, 0, 0}, 1.5f, hit));
  // The sample point is 0.5 inside the stretched end at x = 104, much nearer to it than to the z
  // sides at 2 and -2, so it leaves along x. Without the scale the obstacle would end at 102 and
  // the point would not need to move that far.
  EXPECT_GT(hit.position.x, 104.2f);
  EXPECT_NEAR(hit.position.z, 0, 0.05f);
  EXPECT_GT(Navigation().Geometry().TriangleCount(), 0u);
}

TEST_F(NavScene, OnlyActiveEnabledMarkersCount) {
  struct Case {
    const char* name;
    bool active, enabled;
    bool blocks;
  } cases[] = {
      {"active and enabled", true, true, true},
      {"object inactive", false, true, false},
      {"marker disabled", true, false, false},
  };
  // Each load replaces the scene before it, so an obstacle from an earlier case can't block the
  // path in a later one.
  for (const Case& c : cases) {
    Json obstacle = Obstacle();
    obstacle["active"] = c.active;
    obstacle["components"][0]["enabled"] = c.enabled;
    t.Load(SceneJson(Json::array({Floor(), obstacle})));
    EXPECT_EQ(CornersAcross() > 2, c.blocks) << c.name;
  }
}

TEST_F(NavScene, TheScenesSettingsShapeTheMesh) {
  for (float radius : {0.5f, 1.5f}) {
    Json settings = Obj("Navigation", Vec3(0),
                           Json::array({{{"type", "NavigationMeshSettings"}, {"fields", {{"agentRadius", radius}}}}}));
    t.Load(SceneJson(Json::array({settings, Floor(), Obstacle()})));
    ASSERT_TRUE(Mesh().IsBuilt());
    // Both radii are exact in binary, so they come through the JSON text unchanged and can be
    // compared exactly.
    EXPECT_EQ(Mesh().Settings().agentRadius, radius);
    NavMeshHit hit;
    // The point is 0.2 inside the obstacle's +z side, so it is pushed out along z and the hit's
    // distance from that side is the clearance. The tolerance of 0.3 keeps the radii 0.5 and 1.5
    // apart.
    ASSERT_TRUE(Mesh().SamplePosition({0, 0, 1.8f}, 4, hit));
    EXPECT_NEAR(hit.position.z - kObstacleHalf, radius, 0.3f) << "radius " << radius;
  }
}

// A marker that yields no usable mesh is worth a warning. A scene without markers simply has no
// navigation, so it stays unbuilt and silent.
TEST_F(NavScene, AFailedBuildIsReportedOnce) {
  struct Case {
    const char* name;
    Json objects;
    std::size_t warnings;
  } cases[] = {
      {"marker without shapes",
       Json::array({Obj("Empty", Vec3(0), Json::array({{{"type", "NavigationStatic"}}}))}), 1},
      {"only a not-walkable floor",
       Json::array({Obj("Floor", Vec3(0, -0.5f, 0), Json::array({StaticBox(Vec3(20, 1, 20), false)}))}), 1},
      {"no markers at all", Json::array({Obj("Lamp", Vec3(0))}), 0},
  };
  for (const Case& c : cases) {
    t.log().Clear();
    t.Load(SceneJson(c.objects));
    EXPECT_FALSE(Mesh().IsBuilt()) << c.name;
    EXPECT_EQ(BuildWarnings(), c.warnings) << c.name;
    if (c.warnings > 0) {
      const auto texts = t.log().Texts(LogLevel::Warning);
      ASSERT_FALSE(texts.empty());
      EXPECT_TRUE(texts.front().starts_with(kBuildWarning)) << texts.front();
    }
  }
}

TEST_F(NavScene, EachLoadRebuildsFromTheLiveScenes) {
  t.Load(SceneJson(Json::array({Floor()})));
  ASSERT_TRUE(Mesh().IsBuilt());
  const auto first = Mesh().Version();

  // Additive: both scenes' markers, so the obstacle now stands on the floor.
  t.Load(SceneJson(Json::array({Obstacle()}), "Extra"), LoadMode::Additive);
  // The version shows that the additive load rebuilt the mesh; the bend checked next shows that
  // the new one holds the geometry of both scenes.
  EXPECT_NE(Mesh().Version(), first);
  EXPECT_GT(CornersAcross(), 2u);

  // Single: the old scenes are gone, and so is their floor.
  Json far = Floor();
  // The new floor lies 100 away along z, so a path at the old place could only come from geometry
  // that outlived its scene.
  far["position"] = V(Vec3(0, -0.5f, 100));
  t.Load(SceneJson(Json::array({far})));
  NavPath path;
  EXPECT_FALSE(CalculatePath({-8, 0, 0}, {8, 0, 0}, kAllAreas, path));
  EXPECT_TRUE(CalculatePath({-8, 0, 100}, {8, 0, 100}, kAllAreas, path));

  // Without markers the previous mesh must be dropped, not kept.
  t.Load(SceneJson(Json::array({Obj("Lamp", Vec3(0))})));
  EXPECT_FALSE(Mesh().IsBuilt());
}

TEST_F(NavScene, TheGeometrySourceAddsShapesPerMarker) {
  std::vector<std::string> asked;
  Navigation().SetGeometrySource([&asked](const NavigationStatic& marker, NavMeshSource& out) {
    asked.push_back(marker.Owner().Name());
    // The source is asked for markers with boxes too. It adds nothing for them, since their boxes
    // are gathered without its help.
    if (!marker.boxes.empty()) return;
    // Stands in for the marker's colliders: a quad floor under its node.
    const Vec3 p = marker.Node().Position();
    const Vec3 a = p + Vec3(-10, 0, -10), b = p + Vec3(-10, 0, 10), c = p + Vec3(10, 0, 10), d = p + Vec3(10, 0, -10);
    // Wound so that the normals point up: (b - a) x (c - a) is (0, 400, 0). Facing down, the quad
    // would not be walkable ground.
    out.AddTriangle(a, b, c);
    out.AddTriangle(a, c, d);
  });
  Json ground = Obj("Ground", Vec3(0), Json::array({{{"type", "NavigationStatic"}}}));
  Json hidden = Obj("Hidden", Vec3(0, 0, 50), Json::array({{{"type", "NavigationStatic"}, {"enabled", false}}}));
  Json roof = Obj("Roof", Vec3(0, 0, 100),
                     Json::array({{{"type", "NavigationStatic"}, {"fields", {{"walkable", false}}}}}));
  t.Load(SceneJson(Json::array({ground, hidden, roof, Obstacle()})));

  // One call per enabled marker, in scene order. The disabled one is skipped before the source is
  // asked.
  EXPECT_EQ(asked, (std::vector<std::string>{"Ground", "Roof", "Obstacle"}));
  ASSERT_TRUE(Mesh().IsBuilt()) << Mesh().Error();
  EXPECT_GT(CornersAcross(), 2u) << "the source's floor and the obstacle's box together";
  NavMeshHit hit;
  // The source adds its triangles without a flag, so the marker's own walkable setting has to be
  // applied to them afterwards. No other ground is near z = 100.
  EXPECT_FALSE(SamplePosition({0, 0, 100}, 1, hit)) << "a not-walkable marker's shapes are never walked on";
}

}  // namespace
