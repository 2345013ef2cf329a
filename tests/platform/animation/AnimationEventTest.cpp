// Animation events: calls with a string argument to the operations of the
// animator's object, once each time playback passes their time.
#include <gtest/gtest.h>

#include <algorithm>

#include "AnimatorFixture.h"
#include "platform/animation/AnimatorSystem.h"

using namespace platform;
using animtest::EventSink;
using animtest::World;

namespace {

// A power of two, so the frame times add up without rounding and 32 frames are exactly the clip's
// 0.5 s.
constexpr double kDt = 1.0 / 64;
using Calls = std::vector<std::string>;

// Wraps the events, given as JSON objects separated by commas, into a controller with one layer
// and one state whose clip lasts 0.5 s.
std::string Looping(const std::string& events, bool loop = true) {
  return R"({"layers":[{"name":"Base","states":[{"name":"A","clip":{"duration":0.5,"loop":)" +
         std::string(loop ? "true" : "false") + R"(},"events":[)" + events + "]}]}]}";
}

long Count(const Calls& calls, const std::string& c) { return std::count(calls.begin(), calls.end(), c); }

TEST(AnimationEvents, FireOncePerLoopWithTheirArgument) {
  World world;
  // The events are listed out of time order on purpose. Ping stands at 0 s, Left at 0.125 s and
  // Right at 0.75 * 0.5 = 0.375 s, and they must fire in that order.
  Animator& a = world.Animated("Hero", Looping(R"({"call":"Step","arg":"Right","normalizedTime":0.75},
                                                 {"call":"Step","arg":"Left","seconds":0.125},
                                                 {"call":"Ping","normalizedTime":0})"));
  auto& sink = a.Owner().AddComponent<EventSink>();
  world.Frames(128, kDt);  // four loops of 0.5 s
  // The start of a loop is passed at 0, 0.5, 1 and 1.5 s. Playback ends exactly at 2 s, and an
  // event on the end of a frame's span waits for the next frame, so there is no fifth call.
  EXPECT_EQ(Count(sink.calls, "Ping"), 4);
  EXPECT_EQ(Count(sink.calls, "Step Left"), 4);
  EXPECT_EQ(Count(sink.calls, "Step Right"), 4);
  EXPECT_EQ(std::vector<std::string>(sink.calls.begin(), sink.calls.begin() + 4),
            (Calls{"Ping", "Step Left", "Step Right", "Ping"}));
  EXPECT_TRUE(world.Warnings().empty());
  EXPECT_TRUE(world.Errors().empty());
}

TEST(AnimationEvents, CatchUpOnEveryLoopALongFramePasses) {
  World world;
  Animator& a = world.Animated("Hero", Looping(R"({"call":"Step","arg":"Left","normalizedTime":0.5})"));
  auto& sink = a.Owner().AddComponent<EventSink>();
  // Playback goes from 0 to 3 loops and passes the event at 0.5, 1.5 and 2.5.
  world.Frames(1, 1.5);  // three loops in one frame
  EXPECT_EQ(sink.calls, (Calls{"Step Left", "Step Left", "Step Left"}));
}

TEST(AnimationEvents, AOneShotClipFiresItsEventsOnceAndTheEndOneToo) {
  World world;
  Animator& a = world.Animated("Hero", Looping(R"({"call":"Step","arg":"End","normalizedTime":1})", false));
  auto& sink = a.Owner().AddComponent<EventSink>();
  world.Frames(32, kDt);  // exactly the clip's length: the end is not passed yet
  EXPECT_TRUE(sink.calls.empty());
  world.Frames(100, kDt);
  // The clip does not loop, so the many frames after its end must not fire the event again.
  EXPECT_EQ(sink.calls, Calls{"Step End"});
}

TEST(AnimationEvents, ReachEveryComponentWithTheOperationAndSkipTheRestSilently) {
  World world;
  Animator& a = world.Animated("Hero", Looping(R"({"call":"Step","normalizedTime":0},
                                                 {"call":"Count","arg":"3","normalizedTime":0},
                                                 {"call":"NoSuchOperation","normalizedTime":0})"));
  auto& first = a.Owner().AddComponent<EventSink>();
  auto& second = a.Owner().AddComponent<EventSink>();
  // Sits on another object, to show that events stay with the animator's own object.
  auto& elsewhere = world.Make("Other").AddComponent<EventSink>();
  world.Frames(1, kDt);
  // No argument given: an empty text. Count takes a number, so it is not called.
  EXPECT_EQ(first.calls, Calls{"Step "});
  EXPECT_EQ(second.calls, Calls{"Step "});
  EXPECT_TRUE(elsewhere.calls.empty());
  // Neither an unknown operation nor one with another argument type is reported, so a misspelt
  // call in a controller leaves no trace in the log.
  EXPECT_TRUE(world.Warnings().empty());
  EXPECT_TRUE(world.Errors().empty());
}

TEST(AnimationEvents, AFailingReceiverIsLoggedAndTheOthersStillGetTheCall) {
  World world;
  // The failing call comes first at the same time, so the step arrives only if the exception is
  // caught for that one call and the rest of the events go on.
  Animator& a = world.Animated("Hero", Looping(R"({"call":"Fail","normalizedTime":0},{"call":"Step","arg":"L","normalizedTime":0})"));
  auto& sink = a.Owner().AddComponent<EventSink>();
  world.Frames(1, kDt);
  EXPECT_EQ(world.Errors(), Calls{"Animation event of Hero failed: the sink broke"});
  EXPECT_EQ(sink.calls, Calls{"Step L"});
}

TEST(AnimationEvents, AReceiverMayDestroyTheObjectOrSwapTheController) {
  World world;
  // Vanish destroys the object at once, in the middle of its animator's event calls. The Step that
  // follows at the same time has no receiver left and must not touch the destroyed one.
  Animator& doomed = world.Animated("Doomed", Looping(R"({"call":"Vanish","normalizedTime":0},{"call":"Step","normalizedTime":0})"));
  doomed.Owner().AddComponent<EventSink>();
  // Replaces the controller while one of that controller's own events is being delivered.
  Animator& swapper = world.Animated("Swapper", Looping(R"({"call":"SwapController","arg":"runner","normalizedTime":0})"));
  swapper.Owner().AddComponent<EventSink>();
  world.Frames(3, kDt);
  EXPECT_EQ(FindObject("Doomed"), nullptr);
  // The destroyed animator has left the system too; only the swapper's is counted.
  EXPECT_EQ(world.engine().GetService<AnimatorSystem>().AnimatorCount(), 1u);
  EXPECT_EQ(swapper.ControllerName(), "runner");
  EXPECT_EQ(swapper.GetCurrentStateName(), "Run");
  EXPECT_TRUE(world.Errors().empty());
}

}  // namespace
