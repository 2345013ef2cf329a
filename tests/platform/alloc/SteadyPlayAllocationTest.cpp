// Steady play allocates nothing: after a warm-up, frames with hub
// registrants, waiting routines and firing event lists make no heap allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/demo/HubDemo.h"
#include "platform/prefs/Prefs.h"
#include "support/Testing.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
  g_allocations = 0;
  g_counting = true;
  t.Frames(600);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  // The frames did real work: the clocks fired and the tickers ran.
  EXPECT_GT(t.Object("Fast Clock").GetComponent<core::DemoTimer>()->Fired, 150);
  EXPECT_GT(t.Object("Ticker B").GetComponent<core::DemoTicker>()->Ticks, 0);
}

}  // namespace

namespace {

TEST(SteadyPlay, ARunningMissionAllocatesNothingPerFrame) {
  testing_support::TestEngine t;
  platform::prefs::SetInt("Activity", 5);  // a mission that waits a few seconds before completing
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  t.Frames(90);  // the environment is in, the mission's start events have run
  g_allocations = 0;
  g_counting = true;
  t.Frames(120);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(t.engine().Scenes().Loaded().size(), 2u);
  EXPECT_TRUE(t.log().Contains("Mission 5 Activity Start"));
  EXPECT_FALSE(t.log().Contains("Mission 5 Activity Completed"));
}

}  // namespace
