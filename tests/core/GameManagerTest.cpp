// The hub: its callback lists, the init-all run, registration and Instance.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "support/HubDemo.h"
#include "platform/engine/Clock.h"
#include "support/Testing.h"

using namespace platform;
using core::GameManager;
using testing_support::TestEngine;

namespace {

// Exercises the callback list on its own first, then the GameManager that holds such lists inside
// loaded scenes. In the list tests a called target writes its name to g_calls, so the order of
// calls can be compared as a whole; it is cleared before a test and again between passes. In the
// hub tests, components register with the hub, and the results are read from tick counters, list
// sizes and the log.
std::vector<std::string> g_calls;


// Records its name before it may throw, so a throwing call still shows up in g_calls.
class Tick : public core::IUpdateOptimizer {
 public:
  explicit Tick(std::string n) : name(std::move(n)) {}
  std::string name;
  bool throwOnce = false;
  void TickUpdate() override {
    g_calls.push_back(name);
    if (throwOnce) {
      // Reset before the throw, since nothing after it runs; the next pass then gets through.
      throwOnce = false;
      throw std::runtime_error("boom");
    }
  }
};

struct CallbackLists : ::testing::Test {
  void SetUp() override { g_calls.clear(); }
  core::TickUpdate list;
  Tick a{"a"}, b{"b"}, c{"c"};
  core::TickUpdate::Entry E(Tick& t) { return {&t, {}}; }
};

TEST_F(CallbackLists, AppendRemoveAndRunRules) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, char>> ops;  // ('+'|'-', target)
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"empty list runs nothing", {}, {}},
      {"duplicates are appended and called twice", {{'+', 'a'}, {'+', 'b'}, {'+', 'a'}}, {"a", "b", "a"}},
      {"removing deletes the last equal entry", {{'+', 'a'}, {'+', 'b'}, {'+', 'a'}, {'-', 'a'}}, {"a", "b"}},
      {"removing an absent entry changes nothing", {{'+', 'a'}, {'-', 'c'}}, {"a"}},
      {"removing the only entry empties the list", {{'+', 'a'}, {'-', 'a'}}, {}},
      {"enabled, disabled, enabled is called once", {{'+', 'a'}, {'-', 'a'}, {'+', 'a'}}, {"a"}},
  };
  for (const auto& tc : cases) {
    core::TickUpdate l;
    for (auto [op, who] : tc.ops) {
      Tick& t = who == 'a' ? a : (who == 'b' ? b : c);
      // A fresh entry is built for each operation, so Remove has to match by equal content and not
      // by the identity of an appended entry.
      if (op == '+') l.Append(E(t));
      else l.Remove(E(t));
    }
    g_calls.clear();
    l.Run();
    EXPECT_EQ(g_calls, tc.expected) << tc.name;
    EXPECT_EQ(l.Empty(), tc.expected.empty()) << tc.name;
  }
}

TEST_F(CallbackLists, ChangeDuringAPassIsSeenFromTheNextPass) {
  class SelfRemover : public core::IUpdateOptimizer {
   public:
    core::TickUpdate* list = nullptr;
    Tick* other = nullptr;
    void TickUpdate() override {
      g_calls.push_back("r");
      list->Remove({this, {}});
      list->Append({other, {}});
    }
  } r;
  r.list = &list;
  r.other = &c;
  list.Append({&r, {}});
  list.Append(E(a));
  list.Run();
  // a still runs although r, in front of it, was removed: a shift of the positions would have
  // skipped it. c waits for the next pass.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r", "a"}));
  g_calls.clear();
  list.Run();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(CallbackLists, AThrowingEntryEndsThePassAndTheNextStartsAtTheFirst) {
  list.Append(E(a));
  list.Append(E(b));
  list.Append(E(c));
  b.throwOnce = true;
  EXPECT_THROW(list.Run(), std::runtime_error);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
  g_calls.clear();
  // Starts over at a; carrying on after the failed entry would have given c alone.
  list.Run();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c"}));
}

// Early stands before the hub and Late behind it, so registration is covered from both sides of
// the hub's place in the scene. Own opts out of the shared init.
const char* kHubScene = R"({ "scene": "Hub", "objects": [
  { "name": "Early", "components": [ { "type": "DemoManager" } ] },
  { "name": "Hub", "components": [ { "type": "GameManager" } ] },
  { "name": "Late", "components": [ { "type": "DemoManager" } ] },
  { "name": "Own", "components": [ { "type": "DemoManager", "fields": { "InitFromGameManager": false } } ] },
  { "name": "Ticker", "components": [ { "type": "DemoTicker" } ] }
] })";

TEST(GameManagerHub, InitAllRunsOnceInCreationOrderEvenAcrossDisableAndEnable) {
  TestEngine t;
  t.Load(kHubScene);
  GameManager* hub = GameManager::Instance().Get();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->m_InitAllBehavior.Size(), 2u);  // Own starts itself
  t.Frames(1);
  EXPECT_EQ(Time::TargetFrameRate(), 60);
  // The hub works through its two entries before Own starts by itself.
  EXPECT_EQ(t.log().Texts(), (std::vector<std::string>{"Early Init", "Late Init", "Own Init"}));
  hub->SetEnabled(false);
  // Enabling again must not count as a new start, or both managers would be initialised twice.
  hub->SetEnabled(true);
  t.Frames(3);
  // Content can call it again (it is an event-list call): the list still ran once.
  hub->InitAllBehavior();
  EXPECT_EQ(t.log().Count("Early Init"), 1u);
  EXPECT_EQ(t.log().Count("Late Init"), 1u);
}

TEST(GameManagerHub, RegistrantsCreatedBeforeTheHubAreTickedAndStarted) {
  TestEngine t;
  t.Load(R"({ "scene": "Hub Last", "objects": [
    { "name": "Ticker", "components": [ { "type": "DemoTicker" } ] },
    { "name": "M", "components": [ { "type": "DemoManager" } ] },
    { "name": "Hub", "components": [ { "type": "GameManager" } ] } ] })");
  auto* hub = t.Object("Hub").GetComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance(), hub);
  t.Frames(3);
  // Three ticks in three frames: a ticker listed ahead of the hub does not miss even the first
  // frame.
  EXPECT_EQ(t.Object("Ticker").GetComponent<testing_support::DemoTicker>()->Ticks, 3);
  EXPECT_EQ(t.log().Count("M Init"), 1u);
}

TEST(GameManagerHub, DisabledHubTicksNothingAndKeepsRegistrations) {
  TestEngine t;
  t.Load(kHubScene);
  auto* ticker = t.Object("Ticker").GetComponent<testing_support::DemoTicker>();
  t.Frames(2);
  EXPECT_EQ(ticker->Ticks, 2);
  GameManager::Instance()->SetEnabled(false);
  auto& extra = t.engine().CreateObject("Extra");
  // Registers while the hub is off; the entry must be kept until the hub is back.
  auto& second = extra.AddComponent<testing_support::DemoTicker>();
  t.Frames(5);
  EXPECT_EQ(ticker->Ticks, 2);
  GameManager::Instance()->SetEnabled(true);
  t.Frames(1);
  // The five frames with the hub off are not made up for: 2 becomes 3, not 8.
  EXPECT_EQ(ticker->Ticks, 3);
  EXPECT_EQ(second.Ticks, 1);
}

TEST(GameManagerHub, InstanceAfterAReloadIsTheNewHub) {
  TestEngine t;
  t.Load(kHubScene);
  GameManager* first = GameManager::Instance().Get();
  Ref<GameManager> oldRef(first);
  t.Load(kHubScene);
  // The weak reference must read empty after the reload. Comparing raw pointers would prove
  // nothing, as the new hub may reuse the old one's memory.
  EXPECT_FALSE(oldRef);
  GameManager* second = GameManager::Instance().Get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second, GameManager::_Instance.Get());
  EXPECT_EQ(Ref<GameManager>(second), Ref<GameManager>(FindFirstActive<GameManager>()));
  t.Frames(1);
  auto* ticker = t.Object("Ticker").GetComponent<testing_support::DemoTicker>();
  EXPECT_EQ(ticker->Ticks, 1);
}

TEST(GameManagerHub, TwoHubsOnlyTheClaimedOneReceivesRegistrations) {
  TestEngine t;
  t.Load(R"({ "scene": "Two", "objects": [
    { "name": "Hub A", "components": [ { "type": "GameManager" } ] },
    { "name": "Hub B", "components": [ { "type": "GameManager" } ] },
    { "name": "M", "components": [ { "type": "DemoManager" } ] },
    { "name": "Ticker", "components": [ { "type": "DemoTicker" } ] } ] })");
  auto* a = t.Object("Hub A").GetComponent<GameManager>();
  auto* b = t.Object("Hub B").GetComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance(), a);
  EXPECT_EQ(a->m_InitAllBehavior.Size(), 1u);
  EXPECT_EQ(a->m_TickUpdate.Size(), 1u);
  // Hub B stays empty, so nothing is initialised or ticked twice: two frames give 2 ticks, not 4.
  EXPECT_TRUE(b->m_InitAllBehavior.Empty());
  EXPECT_TRUE(b->m_TickUpdate.Empty());
  t.Frames(2);
  EXPECT_EQ(t.log().Count("M Init"), 1u);
  EXPECT_EQ(t.Object("Ticker").GetComponent<testing_support::DemoTicker>()->Ticks, 2);
}

TEST(GameManagerHub, RemoveUpdateWithNoLiveHubDoesNothingAndDestroyedTargetsAreSkipped) {
  TestEngine t;
  t.Load(kHubScene);
  t.Frames(1);
  GameObject& hubObject = t.Object("Hub");
  // The order matters: with the hub gone first, the ticker's removal finds nothing to unregister
  // from.
  DestroyImmediate(hubObject);
  // The ticker's disable at unload must not reach a dead hub.
  DestroyImmediate(t.Object("Ticker"));
  EXPECT_EQ(GameManager::_Instance.Get(), nullptr);
  // A frame still has to pass with no hub while the managers it had registered live on.
  t.Frames(1);
}

TEST(GameManagerHub, ManagerCreatedAfterTheFirstFrameNeverRunsItsInit) {
  TestEngine t;
  t.Load(kHubScene);
  t.Frames(1);
  auto& late = t.engine().CreateObject("Latecomer");
  late.AddComponent<testing_support::DemoManager>();
  // Registration still succeeds, 2 + 1 entries, but the list already had its single run in the
  // first frame.
  EXPECT_EQ(GameManager::Instance()->m_InitAllBehavior.Size(), 3u);
  t.Frames(3);
  EXPECT_EQ(t.log().Count("Latecomer Init"), 0u);
}

}  // namespace
