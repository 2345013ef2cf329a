// Lists fired at a component's life moments, and the delay after enabling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "triggers/EventTriggers.h"
#include "triggers/EventTriggersDelay.h"
#include "triggers/VolumeScene.h"

using namespace platform;
using namespace triggers_test;
using testing_support::TestEngine;
using Texts = std::vector<std::string>;

namespace {

TEST(EventTriggers, CreatedAndFirstFrameFireOnceEnabledAndDisabledEveryTime) {
  TestEngine t;
  t.Load(R"({ "scene": "Moments", "objects": [ )" + SayObject() + R"(,
    { "name": "Moments", "components": [ { "type": "EventTriggers", "fields": {
        "OnAwakeEvent": [ )" + Say("awake") + R"( ], "OnEnableEvent": [ )" + Say("enable") + R"( ],
        "OnStartEvent": [ )" + Say("start") + R"( ], "OnDisableEvents": [ )" + Say("disable") + R"( ] } } ] } ] })");
  // Loading alone fires the created and enabled lists; the start list waits for the first frame.
  EXPECT_EQ(Said(t), (Texts{"awake", "enable"}));
  t.Frames(1);
  EXPECT_EQ(Said(t), (Texts{"awake", "enable", "start"}));
  auto* moments = t.Object("Moments").GetComponent<triggers::EventTriggers>();
  // Switching the component and switching its object each give one disable and enable pair. The
  // frames that follow show that "awake" and "start" are not repeated.
  moments->SetEnabled(false);
  moments->SetEnabled(true);
  t.Object("Moments").SetActive(false);
  t.Object("Moments").SetActive(true);
  t.Frames(2);
  EXPECT_EQ(Said(t), (Texts{"awake", "enable", "start", "disable", "enable", "disable", "enable"}));
}

TEST(EventTriggers, AnObjectFirstActivatedLaterFiresItsCreatedListThen) {
  TestEngine t;
  t.Load(R"({ "scene": "Late", "objects": [ )" + SayObject() + R"(,
    { "name": "Late", "active": false, "components": [ { "type": "EventTriggers", "fields": {
        "OnAwakeEvent": [ )" + Say("awake") + R"( ], "OnStartEvent": [ )" + Say("start") + R"( ] } } ] } ] })");
  // While the object is inactive, passing frames fire neither list.
  t.Frames(3);
  EXPECT_TRUE(Said(t).empty());
  t.Object("Late").SetActive(true);
  // Activation fires the created list at once, within the call, but the start list again needs a
  // frame.
  EXPECT_EQ(Said(t), Texts{"awake"});
  t.Frames(1);
  EXPECT_EQ(Said(t), (Texts{"awake", "start"}));
}

struct Delayed : ::testing::Test {
  TestEngine t;
  void SetUp() override {
    // The object is active from the start, so its 1.5 s wait begins with the load and each test
    // counts from there.
    t.Load(R"({ "scene": "Delayed", "objects": [ )" + SayObject() + R"(,
      { "name": "Delayed", "components": [ { "type": "EventTriggersDelay", "fields": {
          "EnableDelay": 1.5, "OnEnableEvent": [ )" + Say("late") + R"( ] } } ] } ] })");
  }
  std::size_t Fired() { return t.log().Count("late"); }
};

TEST_F(Delayed, FiresOnceTheDelayOfGameTimeHasPassed) {
  // Stops 0.1 s short of the delay. The 5 s at scale 0 add nothing, and 0.2 s more brings game
  // time to 1.6 s, past 1.5 s.
  t.Seconds(1.4);
  EXPECT_EQ(Fired(), 0u);
  Time::SetScale(0);
  t.Seconds(5);
  EXPECT_EQ(Fired(), 0u);
  Time::SetScale(1);
  t.Seconds(0.2);
  EXPECT_EQ(Fired(), 1u);
  // Long enough for three more delays, so a wait that repeated itself would show up.
  t.Seconds(5);
  EXPECT_EQ(Fired(), 1u);
}

TEST_F(Delayed, DeactivatingEndsTheWaitAndActivatingStartsAFullOne) {
  t.Seconds(1);
  t.Object("Delayed").SetActive(false);
  t.Seconds(1);
  t.Object("Delayed").SetActive(true);
  // Had the first second been kept, only 0.5 s would remain and the list would fire in this
  // stretch. Zero here and one after 0.2 s more prove a full new wait.
  t.Seconds(1.4);
  EXPECT_EQ(Fired(), 0u);
  t.Seconds(0.2);
  EXPECT_EQ(Fired(), 1u);
}

TEST_F(Delayed, DisablingTheComponentEndsTheWaitSoItNeitherFiresDisabledNorTwiceWhenEnabledAgain) {
  auto* delayed = t.Object("Delayed").GetComponent<triggers::EventTriggersDelay>();
  t.Seconds(1);
  delayed->SetEnabled(false);
  // The old wait would have ended during this second, 1.5 s after the load, so a count of 0 shows
  // that disabling the component alone cancels it.
  t.Seconds(1);
  EXPECT_EQ(Fired(), 0u);
  delayed->SetEnabled(true);
  t.Seconds(1.4);
  EXPECT_EQ(Fired(), 0u);
  t.Seconds(0.2);
  EXPECT_EQ(Fired(), 1u);
  // A wait left over from before the disabling would fire a second time by now.
  t.Seconds(5);
  EXPECT_EQ(Fired(), 1u);
}

}  // namespace
