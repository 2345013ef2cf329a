// Tweens on one component: values over time, delays, real-time tweens under
// a stopped clock, repeats, restarts, completion and their calls.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/tween/TweenAnimation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Each test builds a small scene as JSON text, lets the engine run in fixed steps and reads the
// result back from the object the tweens drive. Scene makes the text, and the fixture's Load, Run
// and accessors wrap the engine around it; Load has to come first, as the accessors look up
// objects of the loaded scene. The parameterised loop cases use the same Scene text with an engine
// of their own.
constexpr double kStep = 0.1;  // frames of 0.1 s keep the arithmetic exact enough to read

// One object "Box" with a TweenAnimation holding the given tween records, and
// a text label "Log" for calls to write into.
std::string Scene(const std::string& tweens, const std::string& boxExtras = "") {
  // Extra components go before the TweenAnimation in the same array, so a non-empty boxExtras must
  // end with a comma.
  return R"({ "scene": "Tweens", "objects": [
    { "name": "Log", "components": [ { "type": "Text" } ] },
    { "name": "Box", "components": [ )" + boxExtras + R"({ "type": "TweenAnimation", "fields": { "tweens": [ )" +
         tweens + " ] } } ] } ] }";
}

struct TweenFixture : ::testing::Test {
  TestEngine t;
  void Load(const std::string& tweens, const std::string& boxExtras = "") { t.Load(Scene(tweens, boxExtras)); }
  void Run(double seconds) { t.Seconds(seconds, kStep); }
  GameObject& Box() { return t.Object("Box"); }
  TweenAnimation& Tweens() { return *Box().GetComponent<TweenAnimation>(); }
  float X() { return Box().Node().LocalPosition().x; }
  std::string& Log() { return t.Object("Log").GetComponent<Text>()->text; }
};

TEST_F(TweenFixture, MovesOverItsDurationAndStopsAtTheEnd) {
  Load(R"({ "id": "go", "kind": "Move", "from": [0, 5, 7], "to": [100], "duration": 1, "ease": "Linear" })");
  // A given start applies at creation, before any frame.
  EXPECT_EQ(Box().Node().LocalPosition(), Vec3(0, 5, 7));
  Run(0.5);
  EXPECT_NEAR(X(), 50, 1e-3f);
  // Numbers not given in "to" stay as they are.
  EXPECT_NEAR(Box().Node().LocalPosition().y, 5, 1e-6f);
  EXPECT_TRUE(Tweens().IsPlaying("go"));
  // 1.2 s in all, past the duration of 1 s: the value stops at 100 and does not run on to 120.
  Run(0.7);
  EXPECT_FLOAT_EQ(X(), 100);
  EXPECT_FALSE(Tweens().IsPlaying());
}

TEST_F(TweenFixture, DelayHoldsTheStartAndItIsTakenWhenTheTweenBegins) {
  Load(R"({ "kind": "Move", "to": [100], "duration": 1, "delay": 0.5, "ease": "Linear" })");
  Run(0.3);
  // Moved by someone else during the delay: the tween starts from there.
  Box().Node().SetLocalPosition({20, 0, 0});
  Run(0.2);
  EXPECT_NEAR(X(), 20, 1e-3f);
  // Half of the way from 20 to 100 is 20 + 80 * 0.5 = 60. A start taken at load would give 50.
  Run(0.5);
  EXPECT_NEAR(X(), 60, 1e-3f);
}

TEST_F(TweenFixture, RealTimeTweensRunWhileTheClockIsStopped) {
  Load(R"({ "id": "p", "kind": "Scale", "from": [0, 0, 0], "to": [1, 1, 1], "duration": 1, "ease": "Linear",
            "ignoreTimeScale": true },
          { "id": "game", "kind": "Move", "to": [100], "duration": 1, "ease": "Linear" })");
  Time::SetScale(0);
  Run(0.5);
  EXPECT_NEAR(Box().Node().LocalScale().x, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_TRUE(Tweens().IsPlaying("game"));
  // At double speed 0.2 real seconds are 0.4 game seconds, so the move reaches 40, while the
  // real-time scale only goes from 0.5 to 0.7.
  Time::SetScale(2);
  Run(0.2);
  EXPECT_NEAR(Box().Node().LocalScale().x, 0.7f, 1e-3f);
  EXPECT_NEAR(X(), 40, 1e-3f);
}

struct Loops {
  const char* what;
  const char* fields;
  double at;
  float x;
  bool playing;
};

void PrintTo(const Loops& l, std::ostream* os) { *os << l.what; }

class TweenLoops : public ::testing::TestWithParam<Loops> {};

TEST_P(TweenLoops, ValueAtATime) {
  const Loops& c = GetParam();
  TestEngine t;
  // The case's fields come last in the record. The zero duration case therefore names "duration"
  // twice and counts on the later value winning.
  t.Load(Scene(std::string(R"({ "kind": "Move", "from": [0], "to": [100], "duration": 1, "ease": "Linear", )") +
               c.fields + " }"));
  t.Seconds(c.at, kStep);
  GameObject& box = t.Object("Box");
  EXPECT_NEAR(box.Node().LocalPosition().x, c.x, 1e-2f);
  EXPECT_EQ(box.GetComponent<TweenAnimation>()->IsPlaying(), c.playing);
}

// Whole runs are taken off the time first: 1.3 s is 0.3 into the second run, which gives 30 for a
// restart and 100 - 30 = 70 for a yoyo. At 40.2 s forty runs are over, an even number, so the yoyo
// is going forward again and stands at 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoops,
    ::testing::Values(Loops{"restart, second run", R"("loops": 3)", 1.3, 30, true},
                      Loops{"restart, done", R"("loops": 3)", 3.2, 100, false},
                      Loops{"yoyo, on the way back", R"("loops": 2, "loopType": "Yoyo")", 1.3, 70, true},
                      Loops{"yoyo, even runs end at the start", R"("loops": 2, "loopType": "Yoyo")", 2.5, 0, false},
                      Loops{"yoyo, odd runs end at the end", R"("loops": 3, "loopType": "Yoyo")", 3.5, 100, false},
                      Loops{"for ever", R"("loops": -1, "loopType": "Yoyo")", 40.2, 20, true},
                      Loops{"zero duration", R"("duration": 0)", 0.1, 100, false}));

TEST_F(TweenFixture, RestartRewindsToTheFirstStart) {
  Load(R"({ "id": "Positive", "kind": "Move", "to": [100], "duration": 1, "ease": "Linear" },
          { "id": "Negative", "kind": "Scale", "to": [3, 3, 3], "duration": 1, "autoplay": false })");
  // The tween has no "from", so its start is read when it first runs. Moving the box before the
  // first frame makes that start 10.
  Box().Node().SetLocalPosition({10, 0, 0});
  Run(1.5);
  EXPECT_FLOAT_EQ(X(), 100);
  // The result is the number of tweens with that id that were restarted, hence 0 for an unknown id
  // below.
  EXPECT_EQ(Tweens().Restart("Positive"), 1);
  // Back at once to where it first started, not to where it is now.
  EXPECT_FLOAT_EQ(X(), 10);
  // Half of the way from the remembered start: 10 + 90 * 0.5 = 55.
  Run(0.5);
  EXPECT_NEAR(X(), 55, 1e-3f);
  // The other id was never played and is still not.
  EXPECT_EQ(Box().Node().LocalScale(), Vec3(1));
  EXPECT_EQ(Tweens().Restart("Missing"), 0);
}

TEST_F(TweenFixture, PausePlayAndRewind) {
  // Both tweens drive the same x, so the test also shows that "b", which is never played, writes
  // nothing.
  Load(R"({ "id": "a", "kind": "Move", "from": [0], "to": [100], "duration": 1, "ease": "Linear" },
          { "id": "b", "kind": "Move", "from": [0], "to": [100], "duration": 1, "autoplay": false })");
  Run(0.3);
  EXPECT_EQ(Tweens().Pause("a"), 1);
  EXPECT_FALSE(Tweens().IsPlaying());
  Run(0.5);
  EXPECT_NEAR(X(), 30, 1e-3f);
  Tweens().Play("a");
  // Paused time does not count: 0.3 s before the pause and 0.2 s after it make 50.
  Run(0.2);
  EXPECT_NEAR(X(), 50, 1e-3f);
  // Rewind writes the start value at once and leaves the tween stopped, unlike Restart, which sets
  // it running again.
  Tweens().Rewind("a");
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FALSE(Tweens().IsPlaying("a"));
  Run(1.5);
  EXPECT_FLOAT_EQ(X(), 0);
  // Play begins a tween that never ran; a finished one needs a restart.
  Tweens().Play("a");
  Run(1.5);
  EXPECT_FLOAT_EQ(X(), 100);
  Tweens().Play("a");
  EXPECT_FALSE(Tweens().IsPlaying("a"));
}

TEST_F(TweenFixture, CompleteJumpsToTheEndAndRunsTheCallsOnce) {
  Load(R"({ "id": "x", "kind": "Move", "from": [0], "to": [100], "duration": 5, "loops": 2, "loopType": "Yoyo",
            "onComplete": [ { "target": "@/Log#Text", "call": "SetText", "arg": "done" } ] })");
  int calls = 0;
  // A listener added in code sits beside the calls read from the scene, and both have to run.
  Tweens().tweens[0].onComplete.AddListener([&] { ++calls; });
  Run(1);
  EXPECT_EQ(Tweens().Complete("x"), 1);
  EXPECT_FLOAT_EQ(X(), 0);  // an even number of yoyo runs ends where it began
  EXPECT_EQ(Log(), "done");
  EXPECT_EQ(calls, 1);
  // The tween is already complete, so neither this nor the time that follows may run its calls a
  // second time.
  Tweens().CompleteAll();
  Run(6);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, CallsRunWhenTheTweenEndsByItself) {
  Load(R"({ "kind": "Fill", "from": 0, "to": 1, "duration": 0.5,
            "onComplete": [ { "target": "@/Log#Text", "call": "SetText", "arg": "full" } ] })",
       R"({ "type": "Image" }, )");
  Run(0.4);
  EXPECT_EQ(Log(), "");
  Run(0.2);
  EXPECT_EQ(Log(), "full");
  EXPECT_FLOAT_EQ(Box().GetComponent<Image>()->FillAmount(), 1);
}

TEST_F(TweenFixture, FadesACanvasGroup) {
  Load(R"({ "kind": "Fade", "to": 0, "duration": 1, "ease": "Linear" })",
       R"({ "type": "CanvasGroup", "fields": { "alpha": 0.8 } }, { "type": "Image" }, )");
  // With no "from" the fade starts at the group's own alpha of 0.8, so half way is 0.4 and not
  // 0.5.
  Run(0.5);
  EXPECT_NEAR(Box().GetComponent<CanvasGroup>()->alpha, 0.4f, 1e-3f);
  // The group is faded, not the image inside it.
  EXPECT_FLOAT_EQ(Box().GetComponent<Image>()->color.w, 1);
  Run(0.6);
  EXPECT_FLOAT_EQ(Box().GetComponent<CanvasGroup>()->alpha, 0);
}

TEST_F(TweenFixture, UiObjectsMoveByTheirAnchoredPosition) {
  Load(R"({ "kind": "Move", "to": [0, -200], "relative": true, "duration": 1, "ease": "Linear" },
          { "kind": "Color", "to": [1, 0, 0], "duration": 1, "ease": "Linear" })",
       R"({ "type": "UiRect", "fields": { "anchoredPosition": [30, 40] } }, { "type": "Image" }, )");
  // Relative adds to the start: y goes from 40 by half of -200 to -60, and x, given as 0, stays at
  // 30.
  Run(0.5);
  const UiRect& rect = *Box().GetComponent<UiRect>();
  EXPECT_NEAR(rect.anchoredPosition.x, 30, 1e-4f);
  EXPECT_NEAR(rect.anchoredPosition.y, -60, 1e-3f);
  // On an object with a UiRect the tween must leave the node's own position alone.
  EXPECT_EQ(Box().Node().LocalPosition(), Vec3(0));
  const Vec4 c = Box().GetComponent<Image>()->color;
  EXPECT_NEAR(c.y, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(c.w, 1);  // alpha not given, left alone
}

TEST_F(TweenFixture, TweensHoldWhileTheirObjectIsInactive) {
  Load(R"({ "kind": "Move", "from": [0], "to": [100], "duration": 1, "ease": "Linear" })");
  Run(0.2);
  Box().SetActive(false);
  // Time spent inactive is not caught up: 0.2 s before and 0.3 s after give 50, where counting
  // these 0.5 s would end the tween.
  Run(0.5);
  EXPECT_NEAR(X(), 20, 1e-3f);
  Box().SetActive(true);
  Run(0.3);
  EXPECT_NEAR(X(), 50, 1e-3f);
}

TEST_F(TweenFixture, AMissingTargetIsReportedAndTheCallsStillRun) {
  Load(R"({ "id": "fade", "kind": "Fade", "to": 0, "duration": 0.2,
            "onComplete": [ { "target": "@/Log#Text", "call": "SetText", "arg": "faded" } ] })");
  // A tween without a target still runs out its time and completes, so whatever waits on its calls
  // is not left hanging.
  Run(0.5);
  EXPECT_EQ(Log(), "faded");
  EXPECT_TRUE(t.log().Contains(
      "Tween \"fade\" on Box: a Fade tween needs a CanvasGroup, a Graphic or a SpriteRenderer on Box", LogLevel::Error));
}

TEST_F(TweenFixture, ACallMayDestroyTheTweensOwnObject) {
  // Both tweens last 0.1 s, so the second falls due in the same frame in which the first one's
  // call destroys their component.
  Load(R"({ "kind": "Move", "to": [1], "duration": 0.1 }, { "kind": "Scale", "to": [2, 2, 2], "duration": 0.1 })");
  int calls = 0;
  Tweens().tweens[0].onComplete.AddListener([&] {
    ++calls;
    DestroyImmediate(Box());
  });
  // Still called: the list outlives its tween until the call is over.
  Tweens().tweens[0].onComplete.AddListener([&] { ++calls; });
  Run(0.3);
  EXPECT_EQ(calls, 2);
  // Looked up by path, because the box is gone and Box() or Tweens() has nothing left to refer to.
  EXPECT_EQ(t.engine().Scenes().Active()->FindPath("Box"), nullptr);
}

}  // namespace
