// Steady play allocates nothing: after a warm-up, frames with hub
// registrants, waiting routines and firing event lists make no heap allocation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogue/DialogueManager.h"
#include "support/DemoTypes.h"
#include "support/HubDemo.h"
#include "platform/prefs/Prefs.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using testing_support::TestEngine;

const char* kScene = R"({ "scene": "Steady", "objects": [
  { "name": "Hub", "components": [ { "type": "GameManager" } ] },
  { "name": "Manager", "components": [ { "type": "DemoManager" } ] },
  { "name": "Ticker A", "components": [ { "type": "DemoTicker" } ] },
  { "name": "Ticker B", "components": [ { "type": "DemoTicker" } ] },
  { "name": "Ticker C", "components": [ { "type": "DemoTicker" } ] },
  { "name": "Fast Clock", "components": [ { "type": "DemoTimer", "fields": { "Interval": 0.05, "OnTick": [
      { "target": "@/Ticker A#DemoTicker", "call": "ResetTicks" },
      { "target": "@/Ticker B#DemoTicker", "call": "SetEnabled", "arg": false },
      { "target": "@/Ticker C#DemoTicker", "call": "SetEnabled", "arg": true } ] } } ] },
  { "name": "Slow Clock", "components": [ { "type": "DemoTimer", "fields": { "Interval": 0.13, "OnTick": [
      { "target": "@/Ticker B#DemoTicker", "call": "SetEnabled", "arg": true },
      { "target": "@/Ticker C#DemoTicker", "call": "SetEnabled", "arg": false } ] } } ] },
  { "name": "Waiter", "components": [ { "type": "DemoTimer", "fields": { "Interval": 1000 } } ] }
] })";

TEST(SteadyPlay, SixHundredFramesAllocateNothing) {
  TestEngine t;
  t.Load(kScene);
  t.Frames(120);  // warm-up: lists and queues reach their size
  testing_support::StartCountingAllocations();
  t.Frames(600);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // The frames did real work: the clocks fired and the tickers ran.
  EXPECT_GT(t.Object("Fast Clock").GetComponent<testing_support::DemoTimer>()->Fired, 150);
  EXPECT_GT(t.Object("Ticker B").GetComponent<testing_support::DemoTicker>()->Ticks, 0);
}

}  // namespace

namespace {

TEST(SteadyPlay, ARunningMissionAllocatesNothingPerFrame) {
  testing_support::TestEngine t;
  platform::prefs::SetInt("Activity", 5);  // nobody plays: the foreman's talk types and waits for Next
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  t.Frames(90);  // the environment is in, the mission's start events have run, the talk has begun
  testing_support::StartCountingAllocations();
  t.Frames(120);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_EQ(t.engine().Scenes().Loaded().size(), 2u);
  EXPECT_TRUE(t.log().Contains("Mission 5 Activity Start"));
  EXPECT_FALSE(t.log().Contains("Mission 5 Activity Completed"));
  EXPECT_TRUE(dialogue::DialogueManager::_Instance->isDialoging) << "the frames counted were the talk's";
}

}  // namespace

namespace {

// The zero counts above mean something only if the counter sees allocations.
TEST(SteadyPlay, TheCounterSeesAnAllocation) {
  testing_support::StartCountingAllocations();
  auto p = std::make_unique<std::string>(100, 'x');
  EXPECT_GE(testing_support::StopCountingAllocations(), 1);
  EXPECT_EQ(p->size(), 100u);
}

}  // namespace
