// Transitions: conditions, exit times, cross-fades, Any-state transitions,
// playback speed and layers.
#include <gtest/gtest.h>

#include <algorithm>

#include "AnimatorFixture.h"

using namespace platform;
using animtest::World;

namespace {

constexpr double kDt = 1.0 / 64;  // exact in binary: frame counts land on whole times

// Builds a controller with one parameter P and one transition from A to B. `type` is the bare type
// word, while `condition` is a complete JSON object; both are pasted in unescaped. The zero
// duration lets a single frame show whether the transition fired.
std::string WithCondition(const std::string& type, const std::string& condition) {
  return R"({"parameters":[{"name":"P","type":")" + type + R"("}],
    "layers":[{"name":"Base","states":[{"name":"A"},{"name":"B"}],
    "transitions":[{"from":"A","to":"B","duration":0,"conditions":[)" + condition + "]}]}]}";
}

// One row of the table below. `set` is a plain function pointer, so the lambdas in the rows cannot
// capture anything. `fires` false means that A must still be current after the frame.
struct ConditionCase {
  const char* type;
  const char* condition;
  void (*set)(Animator&);
  bool fires;
};

// The rows come in pairs around each mode's limit. The comparisons are strict: with P at 0.5,
// neither "greater" nor "less" than 0.5 fires. The value 0.5 is exact in binary, so the equality
// is a real one and not a matter of rounding.
TEST(AnimatorTransitions, FireExactlyWhenTheirConditionHolds) {
  const std::vector<ConditionCase> cases = {
      {"float", R"({"parameter":"P","mode":"greater","value":0.5})", [](Animator& a) { a.SetFloat("P", 0.6f); }, true},
      {"float", R"({"parameter":"P","mode":"greater","value":0.5})", [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
      {"float", R"({"parameter":"P","mode":"less","value":0.5})", [](Animator& a) { a.SetFloat("P", 0.4f); }, true},
      {"float", R"({"parameter":"P","mode":"less","value":0.5})", [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
      {"int", R"({"parameter":"P","mode":"equals","value":3})", [](Animator& a) { a.SetInteger("P", 3); }, true},
      {"int", R"({"parameter":"P","mode":"equals","value":3})", [](Animator& a) { a.SetInteger("P", 4); }, false},
      {"int", R"({"parameter":"P","mode":"notEqual","value":3})", [](Animator& a) { a.SetInteger("P", 4); }, true},
      {"int", R"({"parameter":"P","mode":"notEqual","value":3})", [](Animator& a) { a.SetInteger("P", 3); }, false},
      {"int", R"({"parameter":"P","mode":"greater","value":2})", [](Animator& a) { a.SetInteger("P", 3); }, true},
      {"int", R"({"parameter":"P","mode":"greater","value":2})", [](Animator& a) { a.SetInteger("P", 2); }, false},
      {"int", R"({"parameter":"P","mode":"less","value":2})", [](Animator& a) { a.SetInteger("P", 1); }, true},
      {"int", R"({"parameter":"P","mode":"less","value":2})", [](Animator& a) { a.SetInteger("P", 2); }, false},
      {"bool", R"({"parameter":"P","mode":"true"})", [](Animator& a) { a.SetBool("P", true); }, true},
      {"bool", R"({"parameter":"P","mode":"true"})", [](Animator& a) { a.SetBool("P", false); }, false},
      {"bool", R"({"parameter":"P","mode":"false"})", [](Animator& a) { a.SetBool("P", false); }, true},
      {"bool", R"({"parameter":"P","mode":"false"})", [](Animator& a) { a.SetBool("P", true); }, false},
      {"trigger", R"({"parameter":"P","mode":"trigger"})", [](Animator& a) { a.SetTrigger("P"); }, true},
      {"trigger", R"({"parameter":"P","mode":"trigger"})", [](Animator&) {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.condition + (c.fires ? " fires" : " holds"));
    // A fresh world per row, so neither the parameter nor the state reached carries over to the
    // next one.
    World world;
    Animator& a = world.Animated("A", WithCondition(c.type, c.condition));
    c.set(a);
    world.Frames(1, kDt);
    EXPECT_EQ(a.GetCurrentStateName(), c.fires ? "B" : "A");
  }
}

TEST(AnimatorTransitions, AllConditionsMustHold) {
  World world;
  Animator& a = world.Animated("A", R"({"parameters":[{"name":"X","type":"bool"},{"name":"Y","type":"float"}],
    "layers":[{"name":"Base","states":[{"name":"A"},{"name":"B"}],
    "transitions":[{"from":"A","to":"B","duration":0,"conditions":[
      {"parameter":"X","mode":"true"},{"parameter":"Y","mode":"greater","value":1}]}]}]})");
  // X alone is not enough: Y has no default in the file and still reads as something not above 1.
  // Only when Y becomes 2 do both conditions hold, and the next frame makes the cut.
  a.SetBool("X", true);
  world.Frames(2, kDt);
  EXPECT_EQ(a.GetCurrentStateName(), "A");
  a.SetFloat("Y", 2);
  world.Frames(1, kDt);
  EXPECT_EQ(a.GetCurrentStateName(), "B");
}

TEST(AnimatorTransitions, ExitTimeOnAOneShotStateWaitsForThatPoint) {
  World world;
  Animator& a = world.Animated("A", R"({"layers":[{"name":"Base",
    "states":[{"name":"A","clip":{"duration":1}},{"name":"B"}],
    "transitions":[{"from":"A","to":"B","exitTime":0.75,"duration":0}]}]})");
  // 47 frames are 47/64 = 0.734 of the 1 s clip. Frame 48 lands on 0.75 exactly, and reaching the
  // exit time is enough; it need not be passed.
  world.Frames(47, kDt);  // 0.734 s
  EXPECT_EQ(a.GetCurrentStateName(), "A");
  world.Frames(1, kDt);  // 0.75 s
  EXPECT_EQ(a.GetCurrentStateName(), "B");
}

// The exit point at 0.5 goes by in the first loop while Leave is still false, and that pass is not
// remembered. Once Leave is true, the transition waits for the next crossing, at 1.5 s, rather
// than firing at once.
TEST(AnimatorTransitions, ExitTimeBelowOneOnALoopAppliesInEveryLoop) {
  World world;
  Animator& a = world.Animated("A", R"({"parameters":[{"name":"Leave","type":"bool"}],"layers":[{"name":"Base",
    "states":[{"name":"A","clip":{"duration":1,"loop":true}},{"name":"B"}],
    "transitions":[{"from":"A","to":"B","exitTime":0.5,"duration":0,"conditions":[{"parameter":"Leave","mode":"true"}]}]}]})");
  world.Frames(70, kDt);  // 1.09 s: the second loop, before its exit point
  a.SetBool("Leave", true);
  world.Frames(20, kDt);  // 1.41 s
  EXPECT_EQ(a.GetCurrentStateName(), "A");
  world.Frames(6, kDt);  // 1.5 s
  EXPECT_EQ(a.GetCurrentStateName(), "B");
}

// Shared by the cross-fade tests. No default state is named, and the layer starts in A, the first
// one listed. C can be entered through Go, which those tests leave alone, so their state changes
// come from their own requests. The different clip lengths make seconds and normalized time easy
// to tell apart.
const char* kTwoStates = R"({"parameters":[{"name":"Go","type":"bool"}],"layers":[{"name":"Base",
  "states":[{"name":"A","clip":{"duration":1,"loop":true}},{"name":"B","clip":{"duration":2,"loop":true}},{"name":"C"}],
  "transitions":[{"from":"Any","to":"C","conditions":[{"parameter":"Go","mode":"true"}],"duration":0}]}]})";

TEST(AnimatorCrossFade, BlendsForTheGivenSecondsWhileTheCurrentStateStaysTheSource) {
  World world;
  Animator& a = world.Animated("A", kTwoStates);
  world.Frames(1, kDt);
  // Both times are in seconds: a 0.25 s blend, which is 16 frames, into B at 0.5 s, which is 0.25
  // of its 2 s clip. The 0 between them is the layer.
  a.CrossFadeInFixedTime("B", 0.25f, 0, 0.5f);
  EXPECT_FALSE(a.IsInTransition()) << "requests take effect in the animation phase";
  world.Frames(15, kDt);
  EXPECT_TRUE(a.IsInTransition());
  EXPECT_EQ(a.GetCurrentStateName(), "A");
  EXPECT_EQ(a.GetNextStateInfo().name, "B");
  // Started 0.5 s into its 2 s loop and played 15 frames since.
  EXPECT_FLOAT_EQ(a.GetNextStateInfo().normalizedTime, (0.5f + 15 / 64.0f) / 2);
  world.Frames(1, kDt);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_EQ(a.GetCurrentStateName(), "B");
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));
}

// The 8 frames before the loop and the 8 inside it add up to exactly the 0.25 s blend. If a
// repeated request restarted the blend, it would still be running at the end and A would still be
// current.
TEST(AnimatorCrossFade, AskingAgainForTheStateBeingBlendedToChangesNothing) {
  World world;
  Animator& a = world.Animated("A", kTwoStates);
  a.CrossFadeInFixedTime("B", 0.25f);
  world.Frames(8, kDt);
  for (int i = 0; i < 8; ++i) {
    a.CrossFadeInFixedTime("B", 0.25f);  // what a caller checking the current state does each frame
    world.Frames(1, kDt);
  }
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_EQ(a.GetCurrentStateName(), "B");
}

TEST(AnimatorCrossFade, PlayCutsAndAZeroBlendToo) {
  World world;
  Animator& a = world.Animated("A", kTwoStates);
  // Play takes its start point in normalized time, unlike the cross-fade's seconds. The request is
  // applied before the frame advances the clip, so B has already moved by 1/64 s of its 2 s, that
  // is 1/128, when it is read below.
  a.Play("B", 0, 0.25f);
  EXPECT_EQ(a.GetCurrentStateName(), "A");
  world.Frames(1, kDt);
  EXPECT_EQ(a.GetCurrentStateName(), "B");
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.25f + 1 / 128.0f);
  a.CrossFadeInFixedTime("A", 0);
  world.Frames(1, kDt);
  EXPECT_EQ(a.GetCurrentStateName(), "A");
}

TEST(AnimatorCrossFade, UnknownStatesAndLayersAreReportedAndIgnored) {
  World world;
  Animator& a = world.Animated("Hero", kTwoStates);
  // A bad request leaves the current state untouched. The state name is looked up within a layer,
  // hence the layer in the first message; a layer index out of range is reported without looking
  // at the state.
  a.CrossFadeInFixedTime("D", 0.1f);
  a.Play("B", 3);
  world.Frames(1, kDt);
  EXPECT_EQ(a.GetCurrentStateName(), "A");
  EXPECT_EQ(world.Warnings(), (std::vector<std::string>{R"(Animator on "Hero": no state "D" in layer "Base"; nearest: A, B, C)",
                                                        R"(Animator on "Hero": no layer 3)"}));
}

// Go is a bool and stays true, so the Any transition's condition holds in every later frame as
// well. Without the rule that Any does not lead back to the current state, C would be entered
// again each time.
TEST(AnimatorAnyState, LeavesAnyStateButDoesNotRestartItsOwnTarget) {
  World world;
  Animator& a = world.Animated("A", R"({"parameters":[{"name":"Go","type":"bool"}],"layers":[{"name":"Base",
    "states":[{"name":"A"},{"name":"B"},{"name":"C","clip":{"duration":1,"loop":true},
              "behaviours":[{"type":"Recording"}]}],
    "transitions":[{"from":"Any","to":"C","conditions":[{"parameter":"Go","mode":"true"}],"duration":0}]}]})");
  a.Play("B");
  world.Frames(1, kDt);
  a.SetBool("Go", true);
  world.Frames(10, kDt);
  EXPECT_EQ(a.GetCurrentStateName(), "C");
  // The Recording behaviour on C leaves an "enter C" entry in the trace for each entry into the
  // state.
  EXPECT_EQ(std::count(animtest::g_trace.begin(), animtest::g_trace.end(), "enter C"), 1);
  // The first of the ten frames makes the transition and leaves C at 0; the other nine advance it
  // by 1/64 s each.
  EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 9 / 64.0f, 1e-6f) << "C was not restarted";
}

TEST(AnimatorPlayback, SpeedsMultiply) {
  World world;
  Animator& a = world.Animated("A", R"({"parameters":[{"name":"Pace","type":"float","default":1}],
    "layers":[{"name":"Base","states":[{"name":"A","speed":0.5,"speedParameter":"Pace","clip":{"duration":2,"loop":true}}]}]})");
  // Animator speed 2, state speed 0.5 and Pace 3 make 3 s of clip per second. After 64 frames, or
  // 1 s, the 2 s clip stands at 1.5: normalized time keeps counting through loops instead of
  // wrapping at 1.
  a.SetSpeed(2);
  a.SetFloat("Pace", 3);
  world.Frames(64, kDt);
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 2 * 0.5f * 3 / 2);
  a.SetSpeed(-1);  // plays as 0
  world.Frames(10, kDt);
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 1.5f);
}

TEST(AnimatorLayers, HaveWeightsAndStateMachinesOfTheirOwn) {
  World world;
  Animator& a = world.Animated("A", R"({"parameters":[{"name":"Catch","type":"bool"}],"layers":[
    {"name":"Base","states":[{"name":"Idle"}]},
    {"name":"Upper","weight":0.25,"states":[{"name":"Empty"}]},
    {"name":"Catch","weight":0,"states":[{"name":"Empty"},{"name":"Catch"}],
     "transitions":[{"from":"Empty","to":"Catch","conditions":[{"parameter":"Catch","mode":"true"}],"duration":0}]}]})");
  EXPECT_EQ(a.LayerCount(), 3);
  EXPECT_EQ(a.GetLayerIndex("Catch"), 2);
  EXPECT_EQ(a.GetLayerName(1), "Upper");
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.25f);
  // Three kinds of request: one within range, one above 1 that is clamped, and one on the base
  // layer that has no effect.
  a.SetLayerWeight(2, 1);
  a.SetLayerWeight(1, 7);
  a.SetLayerWeight(0, 0);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(2), 1);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1) << "weights are clamped to 1";
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1) << "the base layer always weighs 1";
  a.SetBool("Catch", true);
  world.Frames(1, kDt);
  // Layer 2 has moved to its Catch state while layer 0 stays in Idle. The layer, parameter and
  // state that share the name "Catch" do not clash, as each kind is looked up separately.
  EXPECT_EQ(a.GetCurrentStateName(2), "Catch");
  EXPECT_EQ(a.GetCurrentStateName(0), "Idle");
  // A layer index out of range gives an empty name.
  EXPECT_EQ(a.GetCurrentStateName(5), "");
}

}  // namespace
