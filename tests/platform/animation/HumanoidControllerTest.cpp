// The shipped humanoid controller, played the way the locomotion, action and
// catch code drives it.
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "platform/math/Math.h"

using namespace platform;
using animtest::MotionTaker;
using animtest::World;

namespace {

constexpr float kDt = 1.0f / 60;

struct Humanoid : ::testing::Test {
  World world{ZUMBREL_CONTENT_DIR};
  Animator& a = world.Make("Hero").AddComponent<Animator>();
  MotionTaker& taker = a.Owner().AddComponent<MotionTaker>();
  void SetUp() override {
    a.SetController("humanoid");
    ASSERT_EQ(a.ControllerName(), "humanoid") << (world.Errors().empty() ? "" : world.Errors()[0]);
  }
  void Frames(int n) { world.Frames(n, kDt); }
  // Drives the locomotion parameters for `frames` frames, as the locomotion code does.
  void Move(float walk, float runTarget, int frames) {
    for (int i = 0; i < frames; ++i) {
      a.SetFloat("Walk", walk);
      a.SetFloat("Run", runTarget, 0.5f, kDt);
      Frames(1);
    }
  }
  // Forward distance over one more second of the same driving.
  float MeasuredSpeed(float walk, float runTarget) {
    float covered = 0;
    for (int i = 0; i < 60; ++i) {
      Move(walk, runTarget, 1);
      covered += taker.delta.z;
    }
    return covered;
  }
  // What the locomotion code does on landing: cross-fade each frame until the state is current.
  int LandThrough(const char* state) {
    int frames = 0;
    while (a.GetBool("Jumping") && frames < 60) {
      if (!a.GetCurrentStateInfo().IsName(state)) a.CrossFadeInFixedTime(state, 0.1f);
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(Humanoid, WalksAtOneAndAHalfAndRunsAtFiveUnitsPerSecond) {
  struct Case {
    float walk, run, speed;
  };
  // Run as locomotion sets it: 3 below a forward amount of 0.75, else 100 x the amount;
  // half way between the walk and the run, half way between their speeds.
  for (const Case c : {Case{1, 3, 1.5f}, Case{1, 100, 5}, Case{0, 3, 0}, Case{1, 51.5f, 3.25f}}) {
    SCOPED_TRACE("Walk " + std::to_string(c.walk) + " Run " + std::to_string(c.run));
    Move(c.walk, c.run, 240);  // the damped Run settles
    EXPECT_NEAR(MeasuredSpeed(c.walk, c.run), c.speed, 0.02f);
  }
  EXPECT_EQ(a.Node().Position(), Vec3(0)) << "the locomotion code takes the root motion; the animator moves nothing";
}

TEST_F(Humanoid, TurnsOnTheSpotByTurnWhenTheAnimatorAppliesItsOwnMotion) {
  taker.SetEnabled(false);
  a.SetFloat("Turn", 1.5708f);
  Frames(60);
  EXPECT_NEAR(a.Node().EulerAngles().y, 90, 0.1f);
  EXPECT_NEAR(Magnitude(a.Node().Position()), 0, 1e-5f);
}

TEST_F(Humanoid, JumpingIsRaisedForTheWholeJumpAndClearedOnceALandingTakesOver) {
  Frames(2);
  a.CrossFadeInFixedTime("Jump", 0.1f);
  Frames(1);
  EXPECT_TRUE(a.GetBool("Jumping"));
  Frames(60);  // a second in the air: the jump holds
  EXPECT_EQ(a.GetCurrentStateName(), "Jump");
  EXPECT_TRUE(a.GetBool("Jumping"));

  EXPECT_LE(LandThrough("Land"), 7);  // the 0.1 s blend
  EXPECT_EQ(a.GetCurrentStateName(), "Land");
  Frames(40);
  EXPECT_EQ(a.GetCurrentStateName(), "Locomotion");
  EXPECT_FALSE(a.GetBool("Jumping"));
}

TEST_F(Humanoid, ARunningLandingKeepsMovingAndReturnsToLocomotion) {
  a.CrossFadeInFixedTime("Jump", 0.1f);
  Frames(30);
  LandThrough("RunLand");
  EXPECT_EQ(a.GetCurrentStateName(), "RunLand");
  Frames(1);
  EXPECT_GT(taker.velocity.z, 4);
  Frames(30);
  EXPECT_EQ(a.GetCurrentStateName(), "Locomotion");
}

TEST_F(Humanoid, EveryActionRaisesInteractingUntilNoneLeadsBackToLocomotion) {
  for (const char* action : {"Idle Action", "Sit", "Talk", "Wave"}) {
    SCOPED_TRACE(action);
    // As an action starts and stops.
    a.CrossFadeInFixedTime(action, 0.1f);
    a.SetBool("Action", true);
    Frames(1);
    EXPECT_TRUE(a.GetBool("Interacting"));
    Frames(120);
    EXPECT_EQ(a.GetCurrentStateName(), action);
    EXPECT_TRUE(a.GetBool("Interacting"));
    a.SetBool("Action", false);
    a.CrossFadeInFixedTime("None", 0.1f);
    Frames(7);
    EXPECT_FALSE(a.GetBool("Interacting"));
    Frames(30);
    EXPECT_EQ(a.GetCurrentStateName(), "Locomotion");
    EXPECT_FALSE(a.GetBool("Interacting"));
  }
}

TEST_F(Humanoid, OneActionAfterAnotherStaysInteracting) {
  a.CrossFadeInFixedTime("Talk", 0.1f);
  Frames(30);
  a.CrossFadeInFixedTime("Sit", 0.1f);
  Frames(30);
  EXPECT_EQ(a.GetCurrentStateName(), "Sit");
  EXPECT_TRUE(a.GetBool("Interacting"));
}

TEST_F(Humanoid, CatchPlaysOnLayerTwoAndFallAndPosesFreezeLocomotion) {
  ASSERT_EQ(a.GetLayerIndex("Catch"), 2);
  a.SetLayerWeight(2, 1);
  a.SetBool("Catch", true);
  Frames(20);
  EXPECT_EQ(a.GetCurrentStateName(2), "Catch");
  EXPECT_EQ(a.GetCurrentStateName(0), "Locomotion");

  a.SetTrigger("Fall");
  Frames(10);
  EXPECT_EQ(a.GetCurrentStateName(), "Fall");
  EXPECT_TRUE(a.GetBool("Interacting"));
}

TEST_F(Humanoid, ABackgroundPoseHoldsItsCharacterStill) {
  a.SetInteger("pose", 7);
  Frames(20);
  EXPECT_EQ(a.GetCurrentStateName(), "Pose");
  EXPECT_TRUE(a.GetBool("Interacting"));
  EXPECT_TRUE(world.Warnings().empty());
}

}  // namespace
