// Delays asked for by configured actions: the visible countdown's text frame
// by frame, a delay of 0, waits held by a pause, countdowns sharing a label,
// and a countdown ended by deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"
#include "triggers/DelayTriggerEvent.h"
#include "triggers/VolumeScene.h"

using namespace platform;
using namespace triggers_test;
using testing_support::TestEngine;

namespace {

// A delay with (or without) a timer label under a canvas, its events logging "fired".
void LoadDelayScene(TestEngine& t, bool withLabel) {
  t.Load(R"({ "scene": "Delays", "objects": [ )" + SayObject() + R"(,
    { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Timer", "active": false, "components": [ { "type": "RichText", "fields": { "text": "" } } ] } ] },
    { "name": "Delay", "components": [ { "type": "DelayTriggerEvent", "fields": {
        "Events": [ )" + Say("fired") + R"( ], "TimerText": )" + (withLabel ? R"("@/HUD/Timer#RichText")" : "null") +
         " } } ] } ] }");
  t.Frames(1);  // the frame delta is 1/60 s from here on
}

struct Delays : ::testing::Test {
  TestEngine t;
  triggers::DelayTriggerEvent* delay = nullptr;
  RichText* label = nullptr;
  void Build(bool withLabel) {
    LoadDelayScene(t, withLabel);
    delay = t.Object("Delay").GetComponent<triggers::DelayTriggerEvent>();
    label = t.Object("HUD/Timer").GetComponent<RichText>();
  }
  std::size_t Fired() { return t.log().Count("fired"); }
  bool LabelShown() { return t.Object("HUD/Timer").ActiveSelf(); }
};

TEST_F(Delays, ACountdownOfThreeShowsEachWholeSecondForItsShareAndThenFires) {
  Build(true);
  delay->TriggerEvent(3);
  // Runs of equal text, frame after frame, while the label is up.
  std::vector<std::pair<std::string, int>> runs;
  int frames = 0;
  while (LabelShown() && frames < 400) {
    if (runs.empty() || runs.back().first != label->text) runs.push_back({label->text, 0});
    ++runs.back().second;
    EXPECT_EQ(Fired(), 0u) << "fired while the label still shows " << label->text;
    t.Frames(1);
    ++frames;
  }
  ASSERT_EQ(runs.size(), 4u);
  const char* expected[] = {"3", "2", "1", "0"};
  const int share[] = {30, 60, 60, 30};  // frames of 1/60 s: half a second, a second, a second, half a second
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(runs[i].first, expected[i]);
    EXPECT_NEAR(runs[i].second, share[i], 1) << "frames showing " << expected[i];
  }
  EXPECT_NEAR(frames, 180, 1);
  EXPECT_EQ(Fired(), 1u);  // in the frame that hid the label
  t.Seconds(1);
  EXPECT_EQ(Fired(), 1u);
  EXPECT_FALSE(LabelShown());
}

TEST_F(Delays, ADelayOfZeroWithALabelFiresAtOnceAndNeverShowsIt) {
  Build(true);
  t.Object("HUD/Timer").SetActive(true);
  delay->TriggerEvent(0);
  EXPECT_EQ(Fired(), 1u);
  EXPECT_FALSE(LabelShown());
  EXPECT_EQ(label->text, "");
}

TEST(DelaysPaused, APauseHoldsBothKindsOfDelayUntilTimeRunsAgain) {
  for (bool withLabel : {false, true}) {
    SCOPED_TRACE(withLabel ? "countdown" : "plain delay");
    TestEngine t;
    LoadDelayScene(t, withLabel);
    t.Object("Delay").GetComponent<triggers::DelayTriggerEvent>()->TriggerEvent(2);
    t.Seconds(1);
    Time::SetScale(0);
    t.Seconds(30);
    EXPECT_EQ(t.log().Count("fired"), 0u);
    if (withLabel) {
      EXPECT_TRUE(t.Object("HUD/Timer").ActiveSelf());
      EXPECT_EQ(t.Object("HUD/Timer").GetComponent<RichText>()->text, "1");
    }
    Time::SetScale(1);
    t.Seconds(0.9);
    EXPECT_EQ(t.log().Count("fired"), 0u);
    t.Seconds(0.2);
    EXPECT_EQ(t.log().Count("fired"), 1u);
  }
}

TEST_F(Delays, TwoCountdownsOnOneLabelRunAndFireEachOnItsOwn) {
  Build(true);
  delay->TriggerEvent(1);
  delay->TriggerEvent(2);
  t.Seconds(1.1);
  EXPECT_EQ(Fired(), 1u);
  EXPECT_TRUE(LabelShown());  // the longer one shows it again after the first one hid it
  EXPECT_EQ(label->text, "1");
  t.Seconds(1);
  EXPECT_EQ(Fired(), 2u);
  EXPECT_FALSE(LabelShown());
}

TEST_F(Delays, DeactivatingTheObjectEndsAPendingCountdownWithoutFiring) {
  Build(true);
  delay->TriggerEvent(1);
  t.Seconds(0.5);
  t.Object("Delay").SetActive(false);
  t.Object("Delay").SetActive(true);
  t.Seconds(2);
  EXPECT_EQ(Fired(), 0u);
  EXPECT_FALSE(LabelShown());  // no stale number is left on the HUD
}

TEST_F(Delays, ACountdownWhoseLabelIsDestroyedStillFires) {
  Build(true);
  delay->TriggerEvent(1);
  t.Frames(10);
  DestroyImmediate(t.Object("HUD/Timer"));
  t.Seconds(1);
  EXPECT_EQ(Fired(), 1u);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

}  // namespace
