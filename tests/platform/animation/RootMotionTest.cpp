// Root motion: the displacement each frame produces, who applies it, and how
// blends, keys, transitions and layers shape it.
#include <gtest/gtest.h>

#include "AnimatorFixture.h"

using namespace platform;
using animtest::MotionTaker;
using animtest::World;

namespace {

// A sixty-fourth is exact in binary, so 64 frames add up to one second without drift, and loops
// and fades end exactly on a frame.
constexpr double kDt = 1.0 / 64;

const char* kWalkAndTurn = R"({"layers":[{"name":"Base","states":[
  {"name":"Walk","clip":{"duration":1,"loop":true,"velocity":[0,0,2]}},
  {"name":"Turn","clip":{"duration":1,"loop":true,"angularSpeed":90}},
  {"name":"Still"}]}]})";

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Yaw 90 turns the node's own +z to world +x, so one second at speed 2 moves x from 1 to 3. The
// reported delta and velocity are in world axes too. Walking a full clip length also shows that
// the loop's wrap does not pull the node back.
TEST(RootMotion, MovesTheNodeAlongItsOwnFacing) {
  World world;
  Animator& a = world.Animated("Hero", kWalkAndTurn);
  Transform& node = a.Node();
  node.SetPosition({1, 0, 1});
  node.SetEulerAngles({0, 90, 0});  // facing +x
  world.Frames(64, kDt);
  ExpectNear(node.Position(), {3, 0, 1});
  ExpectNear(a.DeltaPosition(), {2 * kDt, 0, 0});
  ExpectNear(a.Velocity(), {2, 0, 0});

  a.Play("Turn");
  world.Frames(64, kDt);
  EXPECT_NEAR(node.EulerAngles().y, 180, 1e-2f);
}

TEST(RootMotion, StaysReportedButUnappliedWhenSwitchedOff) {
  World world;
  Animator& a = world.Animated("Hero", kWalkAndTurn);
  a.SetApplyRootMotion(false);
  world.Frames(10, kDt);
  ExpectNear(a.Node().Position(), {0, 0, 0});
  ExpectNear(a.DeltaPosition(), {0, 0, 2 * kDt});
}

TEST(RootMotion, GoesToTheBehaviourThatTakesItInsteadOfTheNode) {
  World world;
  Animator& a = world.Animated("Hero", kWalkAndTurn);
  auto& taker = a.Owner().AddComponent<MotionTaker>();
  world.Frames(8, kDt);
  EXPECT_EQ(taker.calls, 8);
  ExpectNear(a.Node().Position(), {0, 0, 0});
  ExpectNear(taker.delta, {0, 0, 2 * kDt});
  ExpectNear(taker.velocity, {0, 0, 2});

  a.SetApplyRootMotion(false);  // the taker is still asked every frame
  world.Frames(2, kDt);
  EXPECT_EQ(taker.calls, 10);

  a.SetApplyRootMotion(true);
  taker.SetEnabled(false);  // a disabled taker takes nothing: the animator moves the node again
  world.Frames(4, kDt);
  EXPECT_EQ(taker.calls, 10);
  // Only the last four frames count, 4 * 2 / 64 = 0.125: motion from the ten frames before is not
  // made up later.
  ExpectNear(a.Node().Position(), {0, 0, 4 * 2 * kDt});
}

TEST(RootMotion, ScalesWithPlaybackSpeed) {
  World world;
  Animator& a = world.Animated("Hero", kWalkAndTurn);
  a.SetSpeed(1.5f);
  world.Frames(64, kDt);
  ExpectNear(a.Node().Position(), {0, 0, 3});
  ExpectNear(a.Velocity(), {0, 0, 3});
  // A speed is distance over time, so a frame of zero length needs an answer that does not come
  // from dividing by it.
  world.Frames(1, 0);  // a frame of no time moves nothing and reports no speed
  ExpectNear(a.Velocity(), {0, 0, 0});
}

// Speed 0.25 lies a quarter of the way from 0 to 2 and gives 0.5; 1.5 lies midway between 2 and 6
// and gives 4. Outside the thresholds the nearest end child holds, so -1 gives 0 and 9 gives 6.
TEST(RootMotion, BlendsChildrenByTheirParameter) {
  struct Case {
    float speed;
    float expected;
  };
  World world;
  Animator& a = world.Animated("Hero", R"({"parameters":[{"name":"Speed","type":"float"}],"layers":[{"name":"Base",
    "states":[{"name":"Move","clip":{"duration":1,"loop":true,"blend":{"parameter":"Speed","children":[
      {"threshold":0},{"threshold":1,"velocity":[0,0,2]},{"threshold":2,"velocity":[0,0,6]}]}}}]}]})");
  a.SetApplyRootMotion(false);
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.5f}, Case{1, 2}, Case{1.5f, 4}, Case{2, 6}, Case{9, 6}}) {
    a.SetFloat("Speed", c.speed);
    world.Frames(1, kDt);
    EXPECT_NEAR(a.Velocity().z, c.expected, 1e-4f) << "Speed " << c.speed;
  }
}

// Velocity falls as 4 * (1 - t), so half a second covers 4 * 0.5 - 2 * 0.25 = 1.5 and the whole
// clip 2. The last 8 of the 72 frames lie past the end and must add nothing.
TEST(RootMotion, FollowsKeysAndStopsWhenAOneShotClipEnds) {
  World world;
  Animator& a = world.Animated("Hero", R"({"layers":[{"name":"Base","states":[{"name":"Slow",
    "clip":{"duration":1,"keys":[{"normalizedTime":0,"velocity":[0,0,4]},{"normalizedTime":1,"velocity":[0,0,0]}]}}]}]})");
  world.Frames(32, kDt);
  EXPECT_NEAR(a.Velocity().z, 2 + 2.0f / 64, 1e-3f);  // the middle of the last frame, 31.5/64 of the way
  EXPECT_NEAR(a.Node().Position().z, 1.5f, 1e-3f);
  world.Frames(40, kDt);
  EXPECT_NEAR(a.Node().Position().z, 2, 1e-3f) << "the whole clip covers the keys' mean velocity";
  EXPECT_EQ(a.Velocity().z, 0);
}

// The fade lasts 32 frames, so after 16 the walk keeps half of its 2. After 32 it is complete, and
// the speed is compared exactly with 0.
TEST(RootMotion, CrossFadesBetweenTheStatesMotions) {
  World world;
  Animator& a = world.Animated("Hero", kWalkAndTurn);
  a.SetApplyRootMotion(false);
  world.Frames(1, kDt);
  a.CrossFadeInFixedTime("Still", 0.5f);
  world.Frames(16, kDt);
  EXPECT_NEAR(a.Velocity().z, 2 * (1 - 16 / 32.0f), 1e-4f);
  world.Frames(16, kDt);
  EXPECT_EQ(a.Velocity().z, 0);
}

// Empty has no motion, so even at weight 1 it leaves the walk alone. Drift does move and takes
// half: 0.5 * (0, 0, 2) + 0.5 * (4, 0, 0) = (2, 0, 1).
TEST(RootMotion, UpperLayersOverrideByWeightWhenTheirStateMoves) {
  World world;
  Animator& a = world.Animated("Hero", R"({"layers":[
    {"name":"Base","states":[{"name":"Walk","clip":{"duration":1,"loop":true,"velocity":[0,0,2]}}]},
    {"name":"Still","weight":1,"states":[{"name":"Empty"}]},
    {"name":"Drift","weight":0.5,"states":[{"name":"Side","clip":{"duration":1,"loop":true,"velocity":[4,0,0]}}]}]})");
  world.Frames(1, kDt);
  ExpectNear(a.Velocity(), {2, 0, 1});
}

TEST(RootMotion, DoesNothingWithoutAController) {
  World world;
  auto& go = world.Make("Hero");
  auto& a = go.AddComponent<Animator>();
  auto& taker = go.AddComponent<MotionTaker>();
  world.Frames(3, kDt);
  // Even an enabled taker is not asked when there is no controller to produce motion.
  EXPECT_EQ(taker.calls, 0);
  EXPECT_EQ(a.GetCurrentStateName(), "");
  a.SetFloat("Speed", 1);  // nothing to set: silently ignored
  EXPECT_TRUE(world.Warnings().empty());
}

}  // namespace
