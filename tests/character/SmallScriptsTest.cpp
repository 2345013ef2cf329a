// The small character scripts: the bool-writing state behaviours (on a test
// controller and on the humanoid's own), the idle pose picker, the ragdoll
// switch-off and the abilities.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "character/CharacterAbility.h"
#include "character/CharacterController.h"
#include "character/RagDoll.h"
#include "character/Swiming.h"
#include "character/poses.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ControllerLoader.h"
#include "support/Testing.h"

namespace {

using platform::Animator;
using testing_support::TestEngine;

// Runs character scripts inside a small engine and reads their effect back through the Animator,
// the component fields and the log. The Scripts fixture makes animated objects, with a named
// controller or with the JSON one below, and Watch steps frames of kDt while sampling a bool after
// each. The behaviour states' clips last 0.5 s, so the frame indexes in the bool tests follow from
// kDt: 30 frames to a state.
constexpr double kDt = 1.0 / 60;

// Act writes true, false and true on enter, update and exit, so a frame-by-frame reading tells the
// three moments apart. Plain gives no fields and so exercises the behaviour's defaults.
// StickToGround starts true, otherwise a write of false to it could not be seen.
const char* kFlags = R"({"parameters":[{"name":"Flag","type":"bool"},{"name":"StickToGround","type":"bool","default":true}],
  "layers":[{"name":"Base","defaultState":"Idle","states":[
    {"name":"Idle","clip":{"duration":1,"loop":true}},
    {"name":"Act","clip":{"duration":0.5},"behaviours":[{"type":"m_AnimatorSetBool",
       "fields":{"BoolString":"Flag","BoolEnterValue":true,"BoolUpdate":false,"BoolExitValue":true}}]},
    {"name":"Plain","clip":{"duration":0.5},"behaviours":[{"type":"m_AnimatorSetBool"}]},
    {"name":"Clear","clip":{"duration":0.5},"behaviours":[{"type":"m_AnimatorExitBool","fields":{"BoolString":"Flag"}}]}],
  "transitions":[{"from":"Act","to":"Idle","exitTime":1,"duration":0},
                 {"from":"Plain","to":"Idle","exitTime":1,"duration":0},
                 {"from":"Clear","to":"Idle","exitTime":1,"duration":0}]}]})";

struct Scripts : ::testing::Test {
  TestEngine t;

  Animator& Animated(const std::string& name, const std::string& controller) {
    platform::GameObject& go = t.engine().CreateObject(name);
    Animator& a = go.AddComponent<Animator>();
    a.SetController(controller);
    return a;
  }
  Animator& WithFlags() {
    std::string error;
    auto controller = platform::ReadAnimatorController(kFlags, "animators/flags.json", testing_support::FullRegistry(), error);
    EXPECT_TRUE(controller) << error;
    Animator& a = Animated("Flags", "");
    a.SetController(controller);
    // One frame runs first, so the tests' Play calls act on a controller that is already running.
    t.Frames(1);
    return a;
  }
  // The bool after each of `n` frames.
  std::vector<bool> Watch(const Animator& a, const char* name, int n) {
    std::vector<bool> seen;
    for (int i = 0; i < n; ++i) {
      t.Frames(1, kDt);
      seen.push_back(a.GetBool(name));
    }
    return seen;
  }
};

TEST_F(Scripts, SetBoolShowsTheEnterValueOneFrameHoldsTheUpdateValueAndLeavesTheExitValue) {
  Animator& a = WithFlags();
  a.Play("Act");
  const std::vector<bool> seen = Watch(a, "Flag", 40);  // the state lasts 30 frames
  EXPECT_TRUE(seen[0]) << "entered";
  // The loop stops before index 29: 30 steps of 1/60 s add up to the clip's 0.5 s, so that frame
  // sits right on the exit.
  for (int i = 1; i < 29; ++i) EXPECT_FALSE(seen[static_cast<std::size_t>(i)]) << "frame " << i;
  EXPECT_TRUE(seen.back()) << "left";
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
}

TEST_F(Scripts, SetBoolWithItsDefaultsHoldsStickToGroundFalse) {
  Animator& a = WithFlags();
  ASSERT_TRUE(a.GetBool("StickToGround"));
  a.Play("Plain");
  // The state ends after about 30 of the 40 frames, so the last readings also cover the default
  // exit value.
  for (bool on : Watch(a, "StickToGround", 40)) EXPECT_FALSE(on);
}

TEST_F(Scripts, ExitBoolClearsItsBoolOnlyWhenTheStateIsLeft) {
  Animator& a = WithFlags();
  a.SetBool("Flag", true);
  a.Play("Clear");
  const std::vector<bool> seen = Watch(a, "Flag", 40);
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[28]);
  EXPECT_FALSE(seen.back());
}

TEST_F(Scripts, TheHumanoidsStatesRaiseAndClearJumpingAndInteracting) {
  Animator& a = Animated("Humanoid", "humanoid");
  t.Frames(2);
  a.CrossFadeInFixedTime("Jump", 0.1f);
  // Three frames are 0.05 s, half of the 0.1 s fade: the bool is already up while Jump is still
  // blending in.
  t.Frames(3);
  EXPECT_TRUE(a.GetBool("Jumping"));
  t.Seconds(1.5);
  EXPECT_TRUE(a.GetBool("Jumping")) << "until the landing";
  a.CrossFadeInFixedTime("Land", 0.1f);
  // Twelve frames are 0.2 s, enough to finish the 0.1 s fade and leave the jump behind.
  t.Frames(12);
  EXPECT_FALSE(a.GetBool("Jumping"));

  a.CrossFadeInFixedTime("Sit", 0.1f);
  t.Frames(3);
  EXPECT_TRUE(a.GetBool("Interacting"));
  a.CrossFadeInFixedTime("None", 0.1f);
  t.Frames(12);
  EXPECT_FALSE(a.GetBool("Interacting"));
}

struct PoseCase {
  int scene;
  int want;  // 0: any random pick
};

// Scripts is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PosePicker : public Scripts, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PosePicker, TheAnimatorGetsTheScenePoseOrARandomOneBelowTwelve) {
  const PoseCase c = GetParam();
  std::vector<character::poses*> pickers;
  for (int i = 0; i < 200; ++i) {
    Animator& a = Animated("Extra " + std::to_string(i), "humanoid");
    auto& p = a.Owner().AddComponent<character::poses>();
    p.pose = c.scene;
    pickers.push_back(&p);
  }
  t.Frames(1);
  std::set<int> picked;
  for (character::poses* p : pickers) {
    const int given = p->GetComponent<Animator>()->GetInteger("pose");
    // For a scene value such as 13 the pick lies in 1 to 11, so this also shows that the component
    // writes its pick back into pose.
    EXPECT_EQ(given, p->pose);
    if (c.want != 0) {
      EXPECT_EQ(given, c.want);
    } else {
      EXPECT_GE(given, 1);
      EXPECT_LE(given, 11);
    }
    picked.insert(given);
  }
  if (c.want == 0) {
    // 200 picks over 11 values average about 18 each, so an even spread practically cannot miss
    // four of them.
    EXPECT_GE(picked.size(), 8u) << "spread over the picks";
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, PosePicker,
                         ::testing::Values(PoseCase{12, 12}, PoseCase{1, 1}, PoseCase{7, 7}, PoseCase{13, 0},
                                           PoseCase{40, 0}, PoseCase{0, 0}, PoseCase{-3, 0}));

TEST_F(Scripts, ARagdollSwitchesItsAnimatorOffAfterItsTimeAndKeepsItOff) {
  Animator& a = Animated("Ragdoll", "humanoid");
  auto& ragdoll = a.Owner().AddComponent<character::RagDoll>();
  t.Frames(1, kDt);
  EXPECT_GE(ragdoll.time, 1.0f);
  EXPECT_LE(ragdoll.time, 4.0f);
  // The switch-off needs counter to be strictly above time; with time at most 4 s the loop takes
  // about 240 frames.
  while (ragdoll.counter <= ragdoll.time) {
    ASSERT_TRUE(a.Enabled()) << "at " << ragdoll.counter;
    t.Frames(1, kDt);
  }
  EXPECT_FALSE(a.Enabled());
  // Turning it on from outside lasts until the next frame, so the script repeats the switch-off
  // once its time has passed.
  a.SetEnabled(true);
  t.Frames(1, kDt);
  EXPECT_FALSE(a.Enabled());
}

TEST_F(Scripts, AFrameLongerThanTheRagdollTimeSwitchesTheAnimatorOffAtOnce) {
  Animator& a = Animated("Ragdoll", "humanoid");
  a.Owner().AddComponent<character::RagDoll>();
  // 4.5 s is above the largest time of 4 s, so the result does not depend on which time was drawn.
  t.Frames(1, 4.5);
  EXPECT_FALSE(a.Enabled());
}

TEST_F(Scripts, AbilitiesKeepWhatTheyAreGivenAndSwimmingSaysSo) {
  Animator& a = Animated("Swimmer", "humanoid");
  auto& controller = a.Owner().AddComponent<character::CharacterController>();
  std::unique_ptr<character::CharacterAbility> ability = std::make_unique<character::Swiming>();
  ability->Init(&a.Node(), &a, &controller);
  EXPECT_EQ(ability->m_Transform.Get(), &a.Node());
  EXPECT_EQ(ability->m_Animator.Get(), &a);
  EXPECT_EQ(ability->m_Controller.Get(), &controller);
  // Cleared so the comparison sees what Move logs and nothing from the setup.
  t.log().Clear();
  ability->Move();
  EXPECT_EQ(t.log().Texts(), std::vector<std::string>{"Swiming"});

  character::CharacterAbility plain;
  plain.Move();
  EXPECT_EQ(t.log().Texts().size(), 1u) << "the base ability does nothing";

  // Given another humanoid, it holds that one's parts; what it holds is
  // weak: a destroyed part reads empty, not dangling.
  Animator& b = Animated("Diver", "humanoid");
  auto& other = b.Owner().AddComponent<character::CharacterController>();
  ability->Init(&b.Node(), &b, &other);
  EXPECT_EQ(ability->m_Transform.Get(), &b.Node());
  EXPECT_EQ(ability->m_Animator.Get(), &b);
  EXPECT_EQ(ability->m_Controller.Get(), &other);
  // After this, b and other refer to destroyed components, so the checks go through the ability's
  // own references alone.
  t.engine().DestroyImmediate(b.Owner());
  EXPECT_EQ(ability->m_Transform.Get(), nullptr);
  EXPECT_EQ(ability->m_Animator.Get(), nullptr);
  EXPECT_EQ(ability->m_Controller.Get(), nullptr);
}

}  // namespace
