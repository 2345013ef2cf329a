// Mission 3, "The Runner", on the shipped content: the scripted player walks
// to the robbed shopkeeper, reads the conversation, chases the runner in
// yellow on foot and catches him, in either town, through the controls only.
// A runner left to run gets away and the failed panel comes up; its Restart
// plays the mission again. The chase's steady frames allocate nothing.
#include <gtest/gtest.h>

#include "BotRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "Autoplay.h"
#include "data/PrefKeys.h"
#include "missions/AIRunner.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Clock.h"
#include "platform/scene/SceneManager.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

using namespace platform;

namespace {

// A mission's time budget for the bot, from its start to its completion.
constexpr double kLeastSeconds = 25, kBudgetSeconds = 90;
constexpr const char* kStart = "Mission 3 Activity Start";
constexpr const char* kCompleted = "Mission 3 Activity Completed";

struct Town {
  int index;
  const char* scene;
};
const Town kTowns[] = {{0, "Town East"}, {1, "Town West"}};
void PrintTo(const Town& town, std::ostream* os) { *os << town.scene; }

struct MissionThree : BotRun {
  void Start(const Town& town) {
    data::EnironmentIndex.Set(town.index);
    data::UnlockLevel.Set(3);  // mission 3 is the newest open one: its completion opens 4
    StartScene("Game Play", 3);
  }
  missions::AIRunner& Runner() { return *t.Object("Missions/Mission 3/Runner").GetComponent<missions::AIRunner>(); }
  bool Logged(const std::string& text) { return t.log().Contains(text); }
  std::size_t Times(const char* text) { return t.log().Count(text); }
  bool FailedPanel() { return t.Object("HUD/Failed").ActiveInHierarchy(); }
  void NoErrors() {
    const auto errors = t.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  // Plays with the bot until the runner is off, his head start given.
  void PlayToTheChase() {
    ASSERT_TRUE(PlayUntil(40, [&] { return Runner().Running(); })) << "the conversation never ended";
  }
};

struct MissionThreeInTown : MissionThree, ::testing::WithParamInterface<Town> {};

TEST_P(MissionThreeInTown, TheBotTalksToTheShopkeeperAndCatchesTheRunnerWithinItsBudget) {
  const Town& town = GetParam();
  Start(town);
  bool talked = false, chased = false, focused = false, slowed = false;
  double startedAt = -1, caughtAt = -1;
  auto* shot = t.Object("Missions/Mission 3/Catch Shot/Camera").GetComponent<VirtualCamera>();
  const bool done = PlayUntil(kBudgetSeconds + 5, [&] {
    if (startedAt < 0 && Logged(kStart)) startedAt = Time::UnscaledNow();
    talked |= Logged("Autoplay presses Next") && !Runner().Running();
    chased |= player.Player().Acting() == "chase runner";
    if (caughtAt < 0 && Runner().Caught()) caughtAt = Time::UnscaledNow();
    focused |= shot->Owner().ActiveInHierarchy();
    slowed |= Time::Scale() < 1;
    return Logged(kCompleted) || FailedPanel();
  });
  ASSERT_TRUE(done) << "runner at waypoint " << Runner().CurrentWaypoint();
  ASSERT_TRUE(Logged(kCompleted)) << "the failed panel came up instead";
  EXPECT_NE(t.engine().Scenes().Find(town.scene), nullptr) << "played in the other town";
  const double took = Time::UnscaledNow() - startedAt;
  std::printf("[ mission 3 ] %s: completed in %.1f s (caught at %.1f s)\n", town.scene, took, caughtAt - startedAt);
  EXPECT_LE(took, kBudgetSeconds);
  EXPECT_GE(took, kLeastSeconds) << "too short for a mission of the story";
  EXPECT_TRUE(talked);
  EXPECT_TRUE(chased);
  EXPECT_TRUE(Runner().Caught());
  EXPECT_FALSE(Runner().Escaped());
  EXPECT_TRUE(focused) << "the catch shot";
  EXPECT_TRUE(slowed) << "the catch in slow motion";
  EXPECT_EQ(Time::Scale(), 1.0f) << "the slow motion is over by the completion";
  EXPECT_EQ(data::UnlockLevel.Get(), 4);
  EXPECT_TRUE(t.Object("HUD/Complete").ActiveInHierarchy());
  NoErrors();
}

// The bot chases until the runner is off, then nobody touches the controls:
// he gets away (the player far behind too long), the failed panel comes up,
// and with the bot back on its Restart brings the mission back and it is won.
TEST_F(MissionThree, ALostRunnerFailsTheMissionAndRestartPlaysItAgain) {
  Start(kTowns[0]);
  PlayToTheChase();
  const double offAt = Time::UnscaledNow();
  for (int frame = 0; frame < 60 * 30 && !FailedPanel(); ++frame) t.Frames(1);
  ASSERT_TRUE(FailedPanel()) << "runner at waypoint " << Runner().CurrentWaypoint();
  const double lostAfter = Time::UnscaledNow() - offAt;
  EXPECT_TRUE(Runner().Escaped());
  EXPECT_FALSE(Runner().Caught());
  EXPECT_FALSE(Logged(kCompleted));
  EXPECT_GT(lostAfter, Runner().escapeTime);  // the head start, then the time out of reach
  EXPECT_FALSE(t.Object("Missions/Mission 3/Runner/Marker").ActiveSelf());
  // Restart, pressed by the bot on the failed panel, reloads the game-play scene.
  const Scene* failed = t.engine().Scenes().Active();
  ASSERT_TRUE(PlayUntil(10, [&] { return t.engine().Scenes().Active() != failed && Times(kStart) == 2u; }));
  ASSERT_TRUE(Logged("Autoplay presses Restart"));
  EXPECT_FALSE(FailedPanel());
  EXPECT_FALSE(Runner().Escaped());
  EXPECT_TRUE(t.Object("Missions/Mission 3").ActiveInHierarchy());
  ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return Logged(kCompleted) || FailedPanel(); }));
  EXPECT_TRUE(Logged(kCompleted));
  EXPECT_TRUE(Runner().Caught());
  EXPECT_EQ(Times(kStart), 2u);
  NoErrors();
}

// Without the distance rule the shipped route itself must end: the runner,
// left alone, runs every waypoint of it in either town (none is out of his
// reach on the mesh) and gets away at the last one.
TEST_P(MissionThreeInTown, ARunnerNobodyFollowsRunsHisWholeRouteAndGetsAway) {
  const Town& town = GetParam();
  Start(town);
  PlayToTheChase();
  Runner().escapeDistance = 0;
  const int last = static_cast<int>(Runner().route.size()) - 1;
  int furthest = 0;
  for (int frame = 0; frame < 60 * 90 && !FailedPanel(); ++frame) {
    t.Frames(1);
    furthest = std::max(furthest, Runner().CurrentWaypoint());
  }
  ASSERT_TRUE(FailedPanel()) << "stalled short of waypoint " << furthest + 1;
  EXPECT_EQ(furthest, last);
  EXPECT_TRUE(Runner().Escaped());
  const Vec3 end = Runner().route.back()->Position();
  const Vec3 at = Runner().Node().Position();
  EXPECT_LT(std::hypot(at.x - end.x, at.z - end.z), Runner().reachDistance + 0.5f);
  NoErrors();
}

TEST_F(MissionThree, SteadyChaseFramesAllocateNothing) {
  Start(kTowns[0]);
  PlayToTheChase();
  PlayUntil(2, [] { return false; });  // into the stride of the chase
  ASSERT_EQ(player.Player().Acting(), "chase runner");
  missions::AIRunner& runner = Runner();
  const Vec3 from = runner.Node().Position();
  testing_support::StartCountingAllocations();
  const bool stopped = PlayUntil(1, [&] { return !runner.Running(); });
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(player.Player().Acting(), "chase runner");
  EXPECT_GT(Distance(runner.Node().Position(), from), 2.0f) << "he ran meanwhile";
}

INSTANTIATE_TEST_SUITE_P(Shipped, MissionThreeInTown, ::testing::ValuesIn(kTowns),
                         [](const auto& info) { return std::string(info.param.scene).substr(5); });

}  // namespace
