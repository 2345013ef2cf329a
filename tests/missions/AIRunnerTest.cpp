// The AI runner: a humanoid of the shipped template that runs its route on
// the navigation mesh with the AI follower's legs, and stops and fires
// OnCaught once when the player comes within reach; it gets away (OnEscaped,
// once) at the end of a route that does not loop, or when the player stays too
// far behind for too long.
#include <gtest/gtest.h>

#include <cmath>

#include "missions/AIRunner.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

const char* kYard = R"({ "scene": "Yard", "objects": [
    { "name": "Hub", "components": [ { "type": "GameManager", "fields": { "Player": "@/Player#Animator", "player": "@/Player" } } ] },
    { "name": "Navigation", "components": [ { "type": "NavigationMeshSettings", "fields": { "agentRadius": 0.3, "agentHeight": 1.8 } } ] },
    { "name": "Ground", "layer": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "components": [
        { "type": "BoxCollider", "fields": { "size": [60, 1, 60] } },
        { "type": "NavigationStatic", "fields": { "boxes": [ { "center": [0, 0, 0], "size": [60, 1, 60] } ] } } ] },
    { "name": "Points", "children": [
        { "name": "A", "position": [8, 0, 0] }, { "name": "B", "position": [8, 0, 8] }, { "name": "C", "position": [0, 0, 8] } ] },
    { "name": "Player", "tag": "Player", "layer": "Player", "template": "humanoid", "position": [-20, 0, -20] },
    { "name": "Caught", "active": false },
    { "name": "Escaped", "active": false },
    { "name": "Runner", "layer": "Character", "template": "humanoid", "position": [0, 0, 0], "components": [
        { "type": "AIController", "fields": { "StoppingDistance": 0.5 } },
        { "type": "AIRunner", "fields": { "route": [ "@/Points/A", "@/Points/B", "@/Points/C" ], "loop": false,
            "runOnStart": true, "OnCaught": [ { "target": "@/Caught", "call": "SetActive", "arg": true } ],
            "OnEscaped": [ { "target": "@/Escaped", "call": "SetActive", "arg": true } ] } } ],
      "children": [ { "name": "Agent", "components": [ { "type": "NavMeshAgent", "fields": { "speed": 3, "radius": 0.3, "height": 1.8 } } ] } ] } ] })";

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Runner : ::testing::Test {
  TestEngine t;
  missions::AIRunner* runner = nullptr;
  void SetUp() override {
    t.Load(kYard);
    t.Frames(1);
    runner = t.Object("Runner").GetComponent<missions::AIRunner>();
  }
  Vec3 At(const char* path) { return t.Object(path).Node().Position(); }
};

TEST_F(Runner, RunsItsRouteInOrderOnItsOwnLegs) {
  std::vector<int> visited{runner->CurrentWaypoint()};
  for (int frame = 0; frame < 60 * 20 && runner->Running(); ++frame) {
    t.Frames(1);
    if (visited.back() != runner->CurrentWaypoint()) visited.push_back(runner->CurrentWaypoint());
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(runner->Running());
  EXPECT_LT(Flat(At("Runner"), At("Points/C")), runner->reachDistance + 0.3f);
  EXPECT_FALSE(t.Object("Caught").ActiveSelf());
  // At the end of a route that does not loop it has got away, once and for good.
  EXPECT_TRUE(runner->Escaped());
  EXPECT_TRUE(t.Object("Escaped").ActiveSelf());
  t.Object("Escaped").SetActive(false);
  runner->Run();
  t.Seconds(1);
  EXPECT_FALSE(runner->Running());
  EXPECT_FALSE(t.Object("Escaped").ActiveSelf());
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

// Lapping its route with escapeDistance 6 and escapeTime 2: the player held
// where the case puts him each frame, relative to the runner.
TEST(RunnerChase, ThePlayerFarBehindForTheSetTimeLosesIt) {
  struct Case {
    const char* name;
    float behind;      // metres behind the runner
    float nearEvery;   // seconds between moments within reach of escapeDistance (0: never)
    bool lost;
    bool aboard = false;  // in a vehicle: the player's figure is switched off
  };
  for (const Case c : {Case{"far behind throughout", 10, 0, true}, Case{"close behind throughout", 4, 0, false},
                       Case{"far, but back within reach every 1.5 s", 10, 1.5f, false},
                       Case{"close behind, but in a vehicle", 4, 0, true, true}}) {
    SCOPED_TRACE(c.name);
    TestEngine e;
    e.Load(kYard);
    e.Frames(1);
    auto* r = e.Object("Runner").GetComponent<missions::AIRunner>();
    r->loop = true;
    r->escapeDistance = 6;
    r->escapeTime = 2;
    Transform& player = e.Object("Player").Node();
    if (c.aboard) e.Object("Player").SetActive(false);
    double lostAt = -1;
    for (int frame = 1; frame <= 60 * 4 && lostAt < 0; ++frame) {
      const double now = frame / 60.0;
      const bool near = c.nearEvery > 0 && std::fmod(now, c.nearEvery) < 0.1;
      const Vec3 at = e.Object("Runner").Node().Position();
      player.SetPosition({at.x - (near ? 3 : c.behind), at.y, at.z - 0.01f});
      e.Frames(1);
      if (r->Escaped()) lostAt = now;
    }
    EXPECT_EQ(lostAt >= 0, c.lost) << "lost at " << lostAt;
    if (c.lost) {
      EXPECT_NEAR(lostAt, 2.0, 0.1);
      EXPECT_TRUE(e.Object("Escaped").ActiveSelf());
      EXPECT_FALSE(r->Running());
      EXPECT_FALSE(r->Caught());
    } else {
      EXPECT_TRUE(r->Running());
      EXPECT_FALSE(e.Object("Escaped").ActiveSelf());
    }
  }
}

TEST_F(Runner, ThePlayerWithinReachCatchesItOnce) {
  t.Seconds(1.5);
  ASSERT_GT(Flat(At("Runner"), Vec3(0)), 1.0f);  // it is under way
  // The player steps in front of it.
  const Vec3 at = At("Runner");
  t.Object("Player").Node().SetPosition({at.x + 0.8f, at.y, at.z});
  t.Frames(2);
  EXPECT_TRUE(runner->Caught());
  EXPECT_FALSE(runner->Running());
  EXPECT_TRUE(t.Object("Caught").ActiveSelf());
  t.Object("Caught").SetActive(false);
  const Vec3 stopped = At("Runner");
  t.Seconds(2);
  EXPECT_LT(Flat(At("Runner"), stopped), 0.6f);  // it stands (a few steps to halt)
  runner->Run();                                  // a caught runner stays caught
  t.Seconds(1);
  EXPECT_FALSE(runner->Running());
  EXPECT_FALSE(t.Object("Caught").ActiveSelf());
}

}  // namespace
