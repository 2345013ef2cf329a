// Parameters: defaults, each type's setters, mistakes, trigger consumption and
// the damped float.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AnimatorFixture.h"

using namespace platform;
using animtest::World;

namespace {

// States A -> B once A has played for 1 s; B -> C on the trigger "Go".
const char* kController = R"({
  "parameters": [
    {"name":"Speed","type":"float","default":0.5}, {"name":"Turn","type":"float"},
    {"name":"Count","type":"int","default":2}, {"name":"Flag","type":"bool","default":true},
    {"name":"Go","type":"trigger"} ],
  "layers": [ { "name": "Base", "states": [ {"name":"A","clip":{"duration":1}}, {"name":"B"}, {"name":"C"} ],
    "transitions": [
      {"from":"A","to":"B","exitTime":1,"duration":0},
      {"from":"B","to":"C","conditions":[{"parameter":"Go","mode":"trigger"}],"duration":0} ] } ] })";

// gtest builds a new fixture for each test, so parameter values, current state and collected
// warnings start over. `world` must stay declared before `a`: members are initialised in that
// order, and `a` refers to the animator that `world` makes.
struct AnimatorParameters : ::testing::Test {
  World world;
  Animator& a = world.Animated("Walker", kController);
};

// Values set by name are read back by hashed id and the other way round, which works only if both
// reach the same parameter.
TEST_F(AnimatorParameters, StartAtTheirDefaultsAndKeepWhatIsSet) {
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
  EXPECT_EQ(a.GetInteger("Count"), 2);
  EXPECT_TRUE(a.GetBool("Flag"));
  EXPECT_FALSE(a.IsTriggerSet("Go"));

  a.SetFloat("Speed", 3.25f);
  a.SetInteger(Animator::StringToHash("Count"), -7);
  a.SetBool("Flag", false);
  EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("Speed")), 3.25f);
  EXPECT_EQ(a.GetInteger("Count"), -7);
  EXPECT_FALSE(a.GetBool(Animator::StringToHash("Flag")));
  EXPECT_TRUE(world.Warnings().empty());
}

TEST_F(AnimatorParameters, IgnoreUnknownNamesAndOtherTypesAndSayItOnce) {
  a.SetFloat("Sped", 1);
  a.SetFloat("Sped", 2);
  a.SetBool("Speed", true);
  // The same type mismatch as the SetBool above, so it adds no second warning; the read falls back
  // to false.
  EXPECT_FALSE(a.GetBool("Speed"));
  a.SetTrigger("Flag");
  a.SetInteger(Animator::StringToHash("Nothing"), 1);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
  EXPECT_TRUE(a.GetBool("Flag"));
  // Compared as a whole, so order and number count too: six mistaken calls leave four messages.
  // The last can quote only the id, because a hash cannot be turned back into a name.
  EXPECT_EQ(world.Warnings(), (std::vector<std::string>{
                                  R"(Animator on "Walker": no parameter "Sped"; nearest: Speed, Turn, Flag)",
                                  R"(Animator on "Walker": parameter "Speed" is a float, not a bool)",
                                  R"(Animator on "Walker": parameter "Flag" is a bool, not a trigger)",
                                  "Animator on \"Walker\": no parameter has the id " +
                                      std::to_string(Animator::StringToHash("Nothing")),
                              }));
}

TEST_F(AnimatorParameters, TriggerWaitsUntilATransitionTestingItFires) {
  a.SetTrigger("Go");
  world.Frames(30);  // still in A: nothing tests the trigger yet
  EXPECT_EQ(a.GetCurrentStateName(), "A");
  EXPECT_TRUE(a.IsTriggerSet("Go"));
  world.Frames(40);  // A has ended: B, then C in the next frame
  EXPECT_EQ(a.GetCurrentStateName(), "C");
  EXPECT_FALSE(a.IsTriggerSet("Go"));
}

TEST_F(AnimatorParameters, ResetTriggerWithdrawsIt) {
  a.Play("B");
  world.Frames(1);
  a.SetTrigger("Go");
  // Both calls come before the next frame, so the transition out of B never sees the trigger set.
  a.ResetTrigger("Go");
  world.Frames(2);
  EXPECT_EQ(a.GetCurrentStateName(), "B");
}

// The usual smooth-damp step: a critically damped spring of smoothing time
// `t`, its exponential approximated, never passing the target.
float SmoothDampStep(float current, float target, float& velocity, float t, float dt) {
  // Keeps omega finite when the smoothing time is 0.
  t = std::max(0.0001f, t);
  const float omega = 2.0f / t;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  // Needs the old velocity, so it must precede the next line. From rest at 0.5 towards 3, with t =
  // 0.5 and dt = 1/30: omega is 4, e about 0.875, change -2.5 and temp -0.333, so velocity becomes
  // about 1.17 and out about 0.52.
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // The two sides agree when the step has passed the target: rising, both are true; falling, both
  // are false.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

TEST_F(AnimatorParameters, DampedFloatsFollowTheSpringEachWithItsOwnVelocity) {
  float speed = 0.5f, speedVelocity = 0;
  float turn = 0, turnVelocity = 0;
  for (int i = 0; i < 90; ++i) {
    // Uneven steps, three of them making 1/15 s: 90 steps cover 2 s, and the turn target flips
    // after 1 s.
    const float dt = i % 3 == 0 ? 1.0f / 30 : 1.0f / 60;
    const float turnTarget = i < 45 ? 1.5f : -1.0f;  // reverses mid-way: the kept velocity matters
    // No frame runs in this loop: the damping advances inside SetFloat by the dt passed in.
    a.SetFloat("Speed", 3.0f, 0.5f, dt);
    a.SetFloat("Turn", turnTarget, 0.1f, dt);
    speed = SmoothDampStep(speed, 3.0f, speedVelocity, 0.5f, dt);
    turn = SmoothDampStep(turn, turnTarget, turnVelocity, 0.1f, dt);
    ASSERT_NEAR(a.GetFloat("Speed"), speed, 1e-5f) << "step " << i;
    ASSERT_NEAR(a.GetFloat("Turn"), turn, 1e-5f) << "step " << i;
    ASSERT_LE(a.GetFloat("Speed"), 3.0f) << "the spring never passes its target";
  }
  EXPECT_NEAR(a.GetFloat("Speed"), 3.0f, 0.01f);
  EXPECT_NEAR(a.GetFloat("Turn"), -1.0f, 0.01f);
}

}  // namespace
