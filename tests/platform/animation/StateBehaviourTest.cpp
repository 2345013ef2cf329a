// State behaviours: when their moments come, in which order, with what, and
// that each animator has instances of its own.
#include <gtest/gtest.h>

#include "AnimatorFixture.h"

using namespace platform;
using animtest::g_trace;
using animtest::World;

namespace {

constexpr double kDt = 1.0 / 64;

using Trace = std::vector<std::string>;

const char* kRecorded = R"({"parameters":[{"name":"Flag","type":"bool"}],"layers":[
  {"name":"Base","states":[
    {"name":"A","clip":{"duration":1,"loop":true},"behaviours":[{"type":"Recording"}]},
    {"name":"B","clip":{"duration":1,"loop":true},"behaviours":[{"type":"Recording"}]}]},
  {"name":"Top","states":[{"name":"T","behaviours":[{"type":"Recording"}]}]}]})";

TEST(StateBehaviours, EnterAtTheBlendsStartUpdateAfterwardsExitAtItsEnd) {
  World world;
  Animator& a = world.Animated("A", kRecorded);
  world.Frames(2, kDt);
  // Two frames long, so the trace shows one frame of blending and one that ends it. The state
  // being left is updated until that last frame, where its exit takes the place of an update; the
  // new state gets its first update the frame after its enter.
  a.CrossFadeInFixedTime("B", 2 * kDt);
  world.Frames(3, kDt);
  EXPECT_EQ(g_trace, (Trace{"enter A", "enter T L1",            // first frame: entered, not updated
                            "update A", "update T L1",          //
                            "enter B", "update A", "update T L1",  // the blend starts: B's first frame
                            "exit A", "update B", "update T L1",   // it ends
                            "update B", "update T L1"}));
}

// Exit and enter fall in the same frame, in which B gets no update; that comes a frame later. The
// cut does not touch the Top layer, which is updated in both frames.
TEST(StateBehaviours, ACutExitsTheOldStateBeforeEnteringTheNew) {
  World world;
  Animator& a = world.Animated("A", kRecorded);
  world.Frames(1, kDt);
  g_trace.clear();
  a.Play("B");
  world.Frames(2, kDt);
  EXPECT_EQ(g_trace, (Trace{"exit A", "enter B", "update T L1", "update B", "update T L1"}));
}

// The first fade would take 64 frames, so after one of them B has hardly any weight and the new
// fade starts from A. A is then on both sides: entered as the target and updated as the source in
// the same frame.
TEST(StateBehaviours, AnInterruptedBlendLetsTheStateItLeavesBehindExit) {
  World world;
  Animator& a = world.Animated("A", kRecorded);
  world.Frames(1, kDt);
  a.CrossFadeInFixedTime("B", 1);
  world.Frames(1, kDt);
  g_trace.clear();
  a.CrossFadeInFixedTime("A", 1);  // barely started: A still dominates, B is dropped
  world.Frames(1, kDt);
  EXPECT_EQ(g_trace, (Trace{"exit B", "enter A", "update A", "update T L1"}));
}

// The update value differs from the enter and exit values, so each check passes only if its own
// moment wrote the flag last.
TEST(StateBehaviours, EnterValueShowsForTheFirstFrameThenTheUpdateValueHolds) {
  World world;
  Animator& a = world.Animated("A", R"({"parameters":[{"name":"Flag","type":"bool"}],"layers":[{"name":"Base",
    "states":[{"name":"Idle"},{"name":"Act","behaviours":[{"type":"m_AnimatorSetBool",
      "fields":{"BoolString":"Flag","BoolEnterValue":true,"BoolUpdate":false,"BoolExitValue":true}}]}]}]})");
  a.CrossFadeInFixedTime("Act", 0.5f);
  world.Frames(1, kDt);
  EXPECT_TRUE(a.GetBool("Flag"));
  world.Frames(1, kDt);
  EXPECT_FALSE(a.GetBool("Flag"));
  a.Play("Idle");
  world.Frames(1, kDt);
  EXPECT_TRUE(a.GetBool("Flag")) << "the exit value";
}

// Counts its own entries: shows whether two animators share an instance.
struct Counting : AnimatorStateBehaviour {
  int entered = 0;
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
    ++entered;
    g_trace.push_back(a.Owner().Name() + " " + std::to_string(entered));
  }
};

TEST(StateBehaviours, EachAnimatorHasItsOwnInstances) {
  // Registered before the controller is loaded, since the JSON refers to the behaviour by this
  // name.
  StateBehaviourTypes(animtest::TestRegistry()).Add<Counting>("Counting");
  World world;
  const char* json = R"({"layers":[{"name":"Base","states":[{"name":"A","behaviours":[{"type":"Counting"}]},{"name":"B"}]}]})";
  auto controller = animtest::Controller(json);
  auto& first = world.Make("First").AddComponent<Animator>();
  auto& second = world.Make("Second").AddComponent<Animator>();
  first.SetController(controller);
  second.SetController(controller);
  world.Frames(1, kDt);
  first.Play("B");
  world.Frames(1, kDt);
  first.Play("A");
  world.Frames(1, kDt);
  // Both animators use one controller, so a shared instance would have counted "Second 2". "First
  // 2" after the return to A shows that an instance keeps its fields between entries.
  EXPECT_EQ(g_trace, (Trace{"First 1", "Second 1", "First 2"}));
}

// Throws from its enter moment.
struct Throwing : AnimatorStateBehaviour {
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { throw std::runtime_error("no luck"); }
};

// Throwing stands before Recording in the list, so the recorded enter shows that the exception did
// not stop the behaviour after it. It overrides only the enter moment, hence one error over two
// frames.
TEST(StateBehaviours, AFailureIsLoggedAndTheRestStillRun) {
  StateBehaviourTypes(animtest::TestRegistry()).Add<Throwing>("Throwing");
  World world;
  world.Animated("Hero", R"({"layers":[{"name":"Base","states":[{"name":"A",
    "behaviours":[{"type":"Throwing"},{"type":"Recording"}]}]}]})");
  world.Frames(2, kDt);
  EXPECT_EQ(world.Errors(), Trace{"State entered of Hero failed: no luck"});
  EXPECT_EQ(g_trace, (Trace{"enter A", "update A"}));
}

}  // namespace
