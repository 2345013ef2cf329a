// The guide line on a small navigation scene: a 20 x 20 floor with a block in
// its middle, an island out of reach, the player in one corner and targets.
#include "navigation/PathManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "navigation/PathTarget.h"
#include "platform/engine/Clock.h"
#include "platform/navigation/NavigationService.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Material.h"
#include "platform/scene/Transform.h"
#include "support/Testing.h"

namespace {

using navigation::PathManager;
using nlohmann::json;
using platform::Vec3;
using testing_support::TestEngine;

json V(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// `at` is the centre of the box, not its base: the floor at y -0.5 with height 1 has its top at y
// 0.
json Box(const std::string& name, Vec3 at, Vec3 size) {
  return {{"name", name},
          {"position", V(at)},
          {"components", json::array({{{"type", "NavigationStatic"},
                                       {"fields", {{"boxes", json::array({{{"center", V(Vec3(0))}, {"size", V(size)}}})}}}}})}};
}

// An inactive target stays in the scene for a test to switch on later, which is how the tests
// change the goal between two calls.
json Target(const std::string& name, Vec3 at, bool active = true) {
  return {{"name", name}, {"active", active}, {"position", V(at)}, {"components", json::array({{{"type", "PathTarget"}}})}};
}

constexpr const char* kMaterial = "Guide Line";

// Builds a scene from JSON around one PathManager and offers shortcuts to what it drives: the
// follower's trail, the material's alpha and the line nodes.
struct GuideScene : ::testing::Test {
  TestEngine t;
  PathManager* guide = nullptr;

  // `fields` go to the PathManager; `extra` objects are added to the scene.
  void Load(json fields = json::object(), json extra = json::array(), bool player = true) {
    json manager = {{"pathMaterial", kMaterial}, {"pathWidth", 0.5}, {"followObject", "@/Follower"}};
    // An empty pair of braces arrives here as a null json, on which update would throw, so
    // Load({}) keeps just the settings above.
    if (fields.is_object()) manager.update(fields);
    // The floor spans -10 to 10 in x and z. The block covers -2 to 2, right on the diagonal from
    // the player to a goal at (8, 0, 8). The island starts at x 37, leaving a gap of 27 units.
    json objects = json::array({Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20)),
                                Box("Block", Vec3(0, 1, 0), Vec3(4, 2, 4)),
                                Box("Island", Vec3(40, -0.5f, 0), Vec3(6, 1, 6)),
                                {{"name", "Guide"}, {"components", json::array({{{"type", "PathManager"}, {"fields", manager}}})}},
                                {{"name", "Follower"},
                                 {"active", false},
                                 {"children", json::array({{{"name", "Trail"},
                                                            {"components", json::array({{{"type", "ParticleSystem"},
                                                                                         {"fields", {{"playOnAwake", false}}}}})}}})}}});
    if (player) objects.push_back({{"name", "Hero"}, {"tag", "Player"}, {"position", V(Vec3(-8, 0, -8))}});
    for (const json& o : extra) objects.push_back(o);
    t.Load(json{{"scene", "Guide Test"}, {"objects", objects}}.dump());
    guide = t.Object("Guide").GetComponent<PathManager>();
    ASSERT_NE(guide, nullptr);
    t.Frames(1);  // its first frame makes the first line
  }
  platform::Transform& Node(const std::string& path) { return t.Object(path).Node(); }
  platform::ParticleSystem& Trail() { return *t.Object("Follower/Trail").GetComponent<platform::ParticleSystem>(); }
  // The fallback of -1 lies outside the range of a real alpha, so a property that was not set
  // cannot pass for a faded one.
  float Alpha() { return platform::Materials().Get(kMaterial).Float("_Alpha", -1); }
  // Counts by node name over the whole scene, so an old line left behind by a redraw shows up as
  // 2.
  int PathLines() {
    std::vector<platform::LineRenderer*> lines;
    platform::FindAll(lines, true);
    int n = 0;
    for (auto* l : lines) n += l->Owner().Name() == "PathLine";
    return n;
  }
  // Asks the navigation service directly, which gives the tests corners to compare with that did
  // not pass through PathManager.
  std::vector<Vec3> Query(Vec3 from, Vec3 to) {
    platform::NavPath p;
    EXPECT_TRUE(platform::CalculatePath(from, to, platform::kAllAreas, p));
    return p.corners;
  }
};

TEST_F(GuideScene, FindPathLaysTheLineFlatJustAboveTheMeshCornersAroundTheBlock) {
  // textreMode is given as the number 1 here and must come out as Tile below.
  Load({{"pathOffset", 0.2}, {"textreMode", 1}}, json::array({Target("Goal", Vec3(8, 0, 8))}));
  guide->FindPath();
  const std::vector<Vec3> mesh = Query(Node("Hero").Position(), Vec3(8, 0, 8));
  ASSERT_GT(mesh.size(), 2u);  // around the block, not through it
  platform::LineRenderer& line = *guide->pathLine;
  EXPECT_EQ(line.Owner().Name(), "PathLine");
  // Asserted before the loop, which indexes the line's positions by the mesh's corner count.
  ASSERT_EQ(line.PositionCount(), static_cast<int>(mesh.size()));
  for (std::size_t i = 0; i < mesh.size(); ++i) {
    EXPECT_NEAR(line.positions[i].y, mesh[i].y + 0.2f, 1e-5f) << i;
    EXPECT_NEAR(line.positions[i].x, mesh[i].x, 1e-5f) << i;
    // `corners` holds the lifted points, offset included, not the raw mesh corners.
    EXPECT_EQ(guide->corners[i], line.positions[i]);
  }
  EXPECT_FLOAT_EQ(line.startWidth, 0.5f);
  EXPECT_FLOAT_EQ(line.endWidth, 0.5f);
  EXPECT_EQ(line.material, kMaterial);
  EXPECT_EQ(line.textureMode, platform::LineTextureMode::Tile);
  EXPECT_EQ(line.alignment, platform::LineAlignment::TransformZ);
  EXPECT_NEAR(std::abs(line.Node().Forward().y), 1.0f, 1e-5f);  // faces up: the ribbon lies flat
  EXPECT_FALSE(line.receiveShadows);
  EXPECT_FALSE(line.castShadows);
  EXPECT_EQ(guide->m_PlayerNode.Get(), &Node("Hero"));
  EXPECT_EQ(guide->CurrentTarget(), &Node("Goal"));
  EXPECT_FALSE(guide->canFindPath);
  EXPECT_EQ(PathLines(), 1);  // the first frame's empty line was replaced
}

// Frames of 1/60 s: a 0.05 s wait is three frames, `pathTime` 2 s is 120.
struct Fade {
  // The alpha written at once and held for pathTime; the steps down start from it.
  float pathAlpha;
  // Counts the first write, which repeats pathAlpha itself: 0.5 down to 0 in steps of 0.05 makes
  // 11 writes, 1.0 makes 21.
  int writes;       // of the fade loop, one every 0.05 s after pathTime
  float lastWrite;  // near zero
  // Repeated float subtraction need not end on exactly zero, and twice the steps may gather more
  // error, hence a wider margin for 1.0.
  float tolerance;
};

TEST_F(GuideScene, TheFadeHoldsThenStepsDownEveryTwentiethOfASecondAndOpensTheGate) {
  for (const Fade& fade : {Fade{0.5f, 11, 0, 1e-7f}, Fade{1.0f, 21, 0, 1e-6f}}) {
    SCOPED_TRACE(fade.pathAlpha);
    Load({{"pathAlpha", fade.pathAlpha}, {"pathTime", 2}}, json::array({Target("Goal", Vec3(8, 0, 8))}));
    // An unrelated value first, so the check after FindPath proves that the call itself wrote the
    // alpha.
    platform::Materials().Get(kMaterial).SetFloat("_Alpha", 0.123f);
    guide->FindPath();
    EXPECT_FLOAT_EQ(Alpha(), fade.pathAlpha);  // at once
    // Three frames for each write after the hold of 120: 120 + 3 * 11 = 153 for alpha 0.5, and 120
    // + 3 * 21 = 183 for 1.0.
    const int gateFrame = 120 + 3 * fade.writes;
    // The 30 extra frames check that the alpha stays at its last value and the gate stays open
    // once the fade is over.
    for (int frame = 1; frame <= gateFrame + 30; ++frame) {
      t.Frames(1);
      // The loop's k-th write (k from 0) lands at frame 123 + 3k and writes pathAlpha - 0.05 k.
      const int k = frame < 123 ? -1 : std::min((frame - 123) / 3, fade.writes - 1);
      // Write 0 at frame 123 repeats pathAlpha, so the first visible drop is write 1 at frame 126,
      // from 0.5 to 0.45.
      const float expected = k < 0 ? fade.pathAlpha : fade.pathAlpha - 0.05f * static_cast<float>(k);
      // The last write gets the tighter tolerance of its case. For 0.5 that is k = 10, at frame
      // 123 + 30 = 153, the same frame in which the gate opens.
      ASSERT_NEAR(Alpha(), k == fade.writes - 1 ? fade.lastWrite : expected, k == fade.writes - 1 ? fade.tolerance : 1e-5f)
          << "frame " << frame;
      ASSERT_EQ(guide->canFindPath, frame >= gateFrame) << "frame " << frame;
    }
  }
}

TEST_F(GuideScene, FindPathWithinTheFadeIsIgnoredAndWorksAgainOnceTheGateOpens) {
  // Frame 153 follows from the default settings, which hold an alpha of 0.5 for two seconds.
  Load({}, json::array({Target("Goal", Vec3(8, 0, 8)), Target("Later", Vec3(8, 0, -8), false)}));
  guide->FindPath();
  // A Ref turns false once its object is destroyed, so `first` tells whether the old line is still
  // alive.
  const platform::Ref<platform::LineRenderer> first = guide->pathLine;
  t.Object("Goal").SetActive(false);
  t.Object("Later").SetActive(true);
  t.Seconds(2.5);  // 150 frames: the gate opens at frame 153
  // Three frames too early: the call must keep both the line and the old target, although that
  // target is now inactive.
  guide->FindPath();
  EXPECT_TRUE(first);
  EXPECT_EQ(guide->pathLine.Get(), first.Get());
  EXPECT_EQ(guide->CurrentTarget(), &Node("Goal"));
  t.Frames(3);
  ASSERT_TRUE(guide->canFindPath);
  guide->FindPath();
  EXPECT_FALSE(first);  // a fresh node for the new assignment; the old one went at once
  EXPECT_TRUE(guide->pathLine);
  EXPECT_EQ(guide->CurrentTarget(), &Node("Later"));
  EXPECT_EQ(PathLines(), 1);
  EXPECT_NEAR(guide->corners.back().z, -8, 0.5f);
}

TEST_F(GuideScene, AnUnreachableTargetDrawsToTheNearestReachablePointAndATargetOffTheMeshKeepsTheLastPath) {
  // Just one of the three targets is active at a time, so there is no doubt which one FindPath
  // takes.
  Load({}, json::array({Target("Island Goal", Vec3(40, 0, 0)), Target("Sky", Vec3(0, 60, 0), false),
                        Target("Goal", Vec3(8, 0, 8), false)}));
  // The island lies apart from the floor: the path ends at the floor's edge nearest to it.
  guide->FindPath();
  ASSERT_GE(guide->corners.size(), 2u);
  // The floor ends at x 10. The lower bound of 9 leaves room for a mesh that stops a little short
  // of the edge.
  EXPECT_LE(guide->corners.back().x, 10.01f);
  EXPECT_GT(guide->corners.back().x, 9.0f);
  EXPECT_EQ(guide->pathLine->PositionCount(), static_cast<int>(guide->corners.size()));

  // A target far off the mesh: the query fails and the line is redrawn along the last good path.
  const std::vector<Vec3> before = guide->corners;
  t.Object("Island Goal").SetActive(false);
  t.Object("Sky").SetActive(true);
  // Opens the gate by hand instead of waiting 153 frames for the fade; otherwise the next call
  // would be ignored.
  guide->canFindPath = true;
  guide->FindPath();
  EXPECT_EQ(guide->corners, before);
  EXPECT_EQ(guide->pathLine->positions, before);
  // The status reports the failed query while `corners` still holds the earlier path, so a filled
  // `corners` does not mean that the last query succeeded.
  EXPECT_EQ(guide->path.status, platform::NavPathStatus::Invalid);
}

TEST_F(GuideScene, AFirstQueryThatFailsDrawsNothingAndStillFades) {
  Load({}, json::array({Target("Sky", Vec3(0, 60, 0))}));
  guide->FindPath();
  EXPECT_TRUE(guide->corners.empty());
  // The line object exists even with nothing to draw; it simply has no positions.
  ASSERT_TRUE(guide->pathLine);
  EXPECT_EQ(guide->pathLine->PositionCount(), 0);
  EXPECT_FALSE(guide->canFindPath);
  // A failed query closes the gate for the same 153 frames as a good one, so a retry has to wait
  // for the fade.
  t.Frames(153);
  EXPECT_TRUE(guide->canFindPath);
}

TEST_F(GuideScene, NoPlayerOrNoActiveTargetIsLoggedAndChangesNothing) {
  Load({}, json::array({Target("Hidden", Vec3(8, 0, 8), false)}), /*player=*/false);
  const platform::Ref<platform::LineRenderer> line = guide->pathLine;
  guide->FindPath();
  EXPECT_TRUE(t.log().Contains("No Player TAG Found", platform::LogLevel::Error));
  // Both the player and an active target are missing, yet only the player is reported: that check
  // comes first and ends the call.
  EXPECT_FALSE(t.log().Contains("No Path Found", platform::LogLevel::Error));

  // With a player present the next call gets as far as the search for targets.
  t.engine().CreateObject("Hero").SetTag("Player");
  guide->FindPath();
  EXPECT_TRUE(t.log().Contains("No Path Found", platform::LogLevel::Error));
  EXPECT_TRUE(line);
  EXPECT_EQ(guide->pathLine.Get(), line.Get());
  EXPECT_TRUE(guide->canFindPath);
  // The player was found this time but is not stored, because the call gives up before it assigns
  // anything.
  EXPECT_FALSE(guide->m_PlayerNode);
  EXPECT_TRUE(guide->pathtargets.empty());
}

TEST_F(GuideScene, WithoutAFollowTrailTheTrailPlaysButNoFollowerMoves) {
  Load({{"hasFollowTrail", false}}, json::array({Target("Goal", Vec3(8, 0, 8))}));
  guide->FindPath();
  EXPECT_TRUE(Trail().IsPlaying());
  t.Seconds(1);
  // The trail was told to play, but its parent stays inactive: only a follower run switches the
  // follower on.
  EXPECT_FALSE(t.Object("Follower").ActiveSelf());
  EXPECT_EQ(Node("Follower").Position(), Vec3(0));
  EXPECT_FALSE(guide->IsFollowing());
}

TEST_F(GuideScene, TheFollowerRunsCornerByCornerThenWrapsStopsItsTrailAndStays) {
  // At speed 5 a frame of 1/60 s moves the follower by at most 0.083 units, the bound used below.
  Load({{"hasFollowTrail", true}, {"followSpeed", 5}}, json::array({Target("Goal", Vec3(8, 0, 8))}));
  guide->FindPath();
  const std::vector<Vec3> path = guide->corners;
  ASSERT_GE(path.size(), 3u);
  EXPECT_TRUE(t.Object("Follower").ActiveSelf());
  EXPECT_TRUE(Trail().IsPlaying());
  // Its first step heads from the first corner for the second.
  const Vec3 start = Node("Follower").Position();
  // Up to one step away from the first corner is allowed, since the run may already have moved the
  // follower inside FindPath.
  EXPECT_LE(platform::Distance(start, path[0]), 5.0f / 60 + 1e-4f);
  std::size_t nearest = 1;
  float travelled = 0;
  Vec3 last = start;
  // 600 frames are ten seconds, or 50 units at this speed. That is ample for the path and keeps a
  // follower that does not finish from hanging the test.
  for (int frame = 0; frame < 600 && guide->IsFollowing(); ++frame) {
    t.Frames(1);
    const Vec3 at = Node("Follower").Position();
    travelled += platform::Distance(last, at);
    ASSERT_LE(platform::Distance(last, at), 5.0f / 60 + 1e-4f);  // one follower at its speed
    last = at;
    // It reaches the corners in order (within 1 unit: then it turns to the next).
    if (nearest < path.size() && platform::Distance(at, path[nearest]) < 1.0f) ++nearest;
    // The line is redrawn while the follower runs; each redraw must replace the old node, not add
    // one.
    ASSERT_EQ(PathLines(), 1);
  }
  EXPECT_FALSE(guide->IsFollowing());
  EXPECT_EQ(nearest, path.size());
  EXPECT_LT(platform::Distance(last, path.back()), 1.0f);
  EXPECT_FALSE(Trail().IsPlaying());
  // The end of the run stops the trail but does not hide the follower.
  EXPECT_TRUE(t.Object("Follower").ActiveSelf());
  t.Seconds(0.5);
  EXPECT_EQ(Node("Follower").Position(), last);
  // The straight line from (-8, -8) to (8, 8) is about 22.6 units. The run may end up to 1 unit
  // early, so more than 20 shows that the follower covered the whole way.
  EXPECT_GT(travelled, 20.0f);
}

TEST_F(GuideScene, WhileTheFollowerRunsTheLineFollowsAMovingTargetFromThePlayersPlace) {
  // Two colour keys make the gradient recognisable; the loop checks that each redrawn line still
  // carries it.
  json gradient = {{"colorKeys", json::array({{{"time", 0}, {"color", {1, 0, 0, 1}}}, {{"time", 1}, {"color", {0, 0, 1, 1}}}})}};
  // At speed 1 the follower covers about 2 units in the 120 frames, far from the end, so the run
  // lasts through the whole loop.
  Load({{"hasFollowTrail", true}, {"followSpeed", 1}, {"GradientColor", gradient}},
       json::array({Target("Goal", Vec3(8, 0, 8))}));
  guide->FindPath();
  platform::Transform& goal = Node("Goal");
  platform::Transform& hero = Node("Hero");
  for (int frame = 0; frame < 120; ++frame) {
    // The goal slides from z 8 to -3.9 at x 8 and the player from x -8 to -2.05 at z -8, so both
    // stay on the floor and clear of the block.
    goal.SetPosition(Vec3(8, 0, 8 - 0.1f * static_cast<float>(frame)));
    hero.SetPosition(Vec3(-8 + 0.05f * static_cast<float>(frame), 0, -8));
    t.Frames(1);
    ASSERT_TRUE(guide->IsFollowing());
    const platform::LineRenderer& line = *guide->pathLine;
    ASSERT_GE(line.PositionCount(), 2);
    // The margin of 0.3 covers the line's lift above the ground and small shifts onto the mesh.
    EXPECT_LT(platform::Distance(line.positions.back(), goal.Position()), 0.3f) << frame;
    EXPECT_LT(platform::Distance(line.positions.front(), hero.Position()), 0.3f) << frame;
    EXPECT_EQ(line.colorGradient.colorKeys.size(), 2u);
  }
  EXPECT_EQ(PathLines(), 1);
}

TEST_F(GuideScene, APathThatShrinksUnderTheFollowerOrATargetThatGoesEndsTheRunWithoutHarm) {
  Load({{"hasFollowTrail", true}, {"followSpeed", 3}}, json::array({Target("Goal", Vec3(8, 0, 8))}));
  guide->FindPath();
  ASSERT_GE(guide->corners.size(), 3u);
  t.Frames(2);
  // The player steps next to the target: the path becomes two corners while the follower heads for a third.
  Node("Hero").SetPosition(Vec3(7, 0, 7));
  t.Frames(2);
  // From (7, 7) to (8, 8) nothing is in the way, so the path is only its two ends. The index the
  // follower was heading for no longer exists, and the run must cope with that.
  EXPECT_EQ(guide->corners.size(), 2u);
  t.Seconds(10);
  EXPECT_FALSE(guide->IsFollowing());
  EXPECT_FALSE(Trail().IsPlaying());

  guide->canFindPath = true;
  guide->FindPath();
  ASSERT_TRUE(guide->IsFollowing());
  // Destroys the target in the middle of a run, so the redraw of the next frames has no place to
  // lead to.
  platform::Destroy(t.Object("Goal"));
  t.Frames(3);
  EXPECT_FALSE(guide->IsFollowing());
  EXPECT_FALSE(Trail().IsPlaying());
  // Covers both endings above: neither the shortened path nor the lost target may log an error.
  EXPECT_TRUE(t.log().Texts(platform::LogLevel::Error).empty());
}

TEST_F(GuideScene, ASecondFollowerRunTakesOverFromTheFirst) {
  // With no hold the gate opens after the 11 writes alone, at frame 33. The slow follower has then
  // moved only about half a unit, so the gate is open while the run goes on.
  Load({{"hasFollowTrail", true}, {"followSpeed", 1}, {"pathTime", 0}}, json::array({Target("Goal", Vec3(8, 0, 8))}));
  guide->FindPath();
  t.Frames(40);  // the fade is over: the gate is open, the first run goes on
  ASSERT_TRUE(guide->canFindPath);
  ASSERT_TRUE(guide->IsFollowing());
  guide->FindPath();
  // Read after the second FindPath, so that a jump back to the start of the path is not counted as
  // a step.
  Vec3 last = Node("Follower").Position();
  for (int frame = 0; frame < 60; ++frame) {
    t.Frames(1);
    // Two runs moving the same follower could exceed one step a frame, so this bound shows that
    // the first run has ended.
    ASSERT_LE(platform::Distance(last, Node("Follower").Position()), 1.0f / 60 + 1e-4f);
    last = Node("Follower").Position();
  }
}

TEST_F(GuideScene, AssignPathFromTheSceneNodesNeedsBothAndStartsNoFollower) {
  // "Spot" is a plain node without a PathTarget: AssignPath takes its two ends from the fields and
  // does not search for them.
  Load({{"hasFollowTrail", true}}, json::array({{{"name", "Spot"}, {"position", V(Vec3(8, 0, -8))}}}));
  const platform::Ref<platform::LineRenderer> line = guide->pathLine;
  guide->AssignPath();
  EXPECT_TRUE(t.log().Contains("PathManager on Guide: AssignPath needs m_PlayerNode set in the scene", platform::LogLevel::Error));
  // The refused call leaves the line in place and the gate open, so it can be repeated once the
  // nodes are set.
  EXPECT_EQ(guide->pathLine.Get(), line.Get());
  EXPECT_TRUE(guide->canFindPath);

  guide->m_PlayerNode = &Node("Hero");
  guide->m_TargetNode = &Node("Spot");
  guide->AssignPath();
  EXPECT_FALSE(line);
  EXPECT_TRUE(guide->pathLine);
  EXPECT_NEAR(guide->corners.back().z, -8, 0.5f);
  EXPECT_FALSE(guide->canFindPath);
  EXPECT_TRUE(Trail().IsPlaying());
  t.Frames(5);
  // The trail plays, but no run starts even with hasFollowTrail on: that is left to FindPath.
  EXPECT_FALSE(guide->IsFollowing());
  EXPECT_FALSE(t.Object("Follower").ActiveSelf());
}

TEST_F(GuideScene, ANewAssignmentRestartsTheFadeInsteadOfRunningTwo) {
  Load({}, json::array({{{"name", "Spot"}, {"position", V(Vec3(8, 0, -8))}}}));
  guide->m_PlayerNode = &Node("Hero");
  guide->m_TargetNode = &Node("Spot");
  guide->AssignPath();
  // 2.2 s are 132 frames, in which writes 0 to 3 have landed: 0.5 - 3 * 0.05 = 0.35.
  t.Seconds(2.2);  // the first fade has stepped down
  EXPECT_LT(Alpha(), 0.5f);
  // Unlike FindPath, AssignPath does not ask the gate: it is still closed here and the call goes
  // through.
  guide->AssignPath();
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  // Frame 132 + 60 = 192 is past 153, where the first fade would have ended, but only halfway
  // through the new hold of 120 frames.
  t.Seconds(1.0);  // the first fade would have opened the gate by now
  EXPECT_FALSE(guide->canFindPath);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  // 180 frames after the restart, past the new fade's end at 153.
  t.Seconds(2.0);
  EXPECT_TRUE(guide->canFindPath);
}

TEST_F(GuideScene, WithGizmosOnTheCornersAreJoinedByGreenLinesAndMarkedBySpheres) {
  Load({}, json::array({Target("Goal", Vec3(8, 0, 8))}));
  guide->FindPath();
  auto& gizmos = t.engine().GetService<platform::DebugDraw>();
  t.Frames(1);
  // The corners exist already, so an empty list here shows that the layer switch alone holds the
  // drawing back.
  EXPECT_TRUE(gizmos.Segments().empty());  // off, as headless
  gizmos.SetLayer(platform::DebugLayer::Gizmos, true);
  t.Frames(1);
  const std::vector<Vec3>& c = guide->corners;
  ASSERT_GE(c.size(), 3u);
  for (std::size_t i = 1; i < c.size(); ++i) {
    bool joined = false;
    // Searches all segments for each pair of neighbouring corners, because the spheres' segments
    // are in the same list and the order is not fixed.
    for (const platform::DebugSegment& s : gizmos.Segments())
      joined |= s.from == c[i - 1] && s.to == c[i] && s.color == platform::DebugDraw::kGreen;
    EXPECT_TRUE(joined) << i;
  }
  // Each sphere's rings reach 0.5 from its corner.
  int onSphere = 0;
  // The joining line that starts at this corner has distance 0 and is not counted, so the hits
  // come from the sphere's rings.
  for (const platform::DebugSegment& s : gizmos.Segments())
    if (std::abs(platform::Distance(s.from, c[1]) - 0.5f) < 1e-3f) ++onSphere;
  EXPECT_GT(onSphere, 8);
}

TEST_F(GuideScene, InstanceFindsTheSceneManagerAndDeleteThenInitRemakesTheLine) {
  Load({}, json::array({Target("Goal", Vec3(8, 0, 8))}));
  // Empties the stored instance so that Instance() has to search the scene, then store what it
  // finds.
  PathManager::_instance.Reset();
  EXPECT_EQ(PathManager::Instance().Get(), guide);
  EXPECT_EQ(PathManager::_instance.Get(), guide);
  guide->DeletePath();
  // Checked without running a frame: DeletePath has to remove the node at once, not at the end of
  // the frame.
  EXPECT_EQ(PathLines(), 0);
  EXPECT_FALSE(guide->pathLine);
  guide->InitPath();
  EXPECT_EQ(PathLines(), 1);
  EXPECT_EQ(guide->pathTrail.Get(), &Trail());
}

}  // namespace
