// Mission 9, the finale ("The Last Getaway", Town West), played by the
// scripted player on the shipped content: after the opening cutscene it gets
// into its car, rams the yellow getaway car to a wreck, and when the driver
// jumps out and runs for his garage it gets out and catches him on foot,
// which completes the mission. A runner left to run fails it, and the failed
// panel's Restart plays it again; the complete panel's Next leads into the
// random chain of missions 1 to 7 in "Town East".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BotRun.h"
#include "cutscenes/TimelineManager.h"
#include "missions/AIRunner.h"
#include "missions/TheifCar_Handler.h"
#include "navigation/PathManager.h"
#include "platform/hud/HudMarker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

constexpr double kBudgetSeconds = 90;  // the bot needs about 38 watching the cutscene, 27 skipping it
constexpr double kFewestSeconds = 25;

struct MissionNine : BotRun {
  void Start() {
    data::EnironmentIndex.Set(1);
    StartScene("Game Play", 9);
  }
  GameObject& Of(const std::string& path) { return t.Object("Missions/Mission 9/" + path); }
  missions::TheifCar_Handler& Thief() { return *Of("Thief Car").GetComponent<missions::TheifCar_Handler>(); }
  missions::AIRunner& Runner() { return *Of("Runner").GetComponent<missions::AIRunner>(); }
  bool Logged(const std::string& text) { return t.log().Contains(text); }
  bool Failed() { return t.Object("HUD/Failed").ActiveInHierarchy(); }
  // The seconds the log says the mission took (the line after its completion), or -1.
  double Took() {
    for (const std::string& line : t.log().Texts())
      if (line.starts_with("Mission 9 took ")) return std::stod(line.substr(15));
    return -1;
  }
  void NoErrors() {
    const auto errors = t.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
};

// What a run showed, stage by stage.
struct Seen {
  std::vector<std::string> stages;  // in the order they came up
  bool cutscene = false, rammed = false, gotOut = false, chased = false, lineOnFoot = false, runnerMarked = false;
  void Stage(const std::string& name) {
    if (stages.empty() || stages.back() != name) stages.push_back(name);
  }
};

struct Played {
  const char* name;
  bool skip;
};

class MissionNineBot : public MissionNine, public ::testing::WithParamInterface<Played> {};

TEST_P(MissionNineBot, ItRamsTheGetawayCarToAWreckThenCatchesTheDriverOnFootWithinTheBudget) {
  player.SkipCutscenes(GetParam().skip);
  Start();
  Seen seen;
  bool wasInCar = false;
  const bool done = PlayUntil(kBudgetSeconds + 2, [&] {
    GameObject& hero = t.Object("Player");
    const std::string& acting = player.Player().Acting();
    seen.cutscene |= cutscenes::TimelineManager::Instance()->IsTimelinePlaying;
    if (Of("Car").ActiveInHierarchy()) seen.Stage("car");
    if (Of("Thief Car/Marker").ActiveInHierarchy()) seen.Stage("ram");
    if (Of("Runner").ActiveInHierarchy() && Runner().Running()) {
      seen.Stage("runner");
      seen.gotOut |= wasInCar && hero.ActiveInHierarchy();
      const auto* marker = Of("Runner/Marker").GetComponent<HudMarker>();
      seen.runnerMarked |= marker && marker->View().visible;
      if (hero.ActiveInHierarchy())
        if (auto guide = navigation::PathManager::Instance())
          seen.lineOnFoot |= guide->pathLine && guide->pathLine->PositionCount() >= 2;
    }
    wasInCar = !hero.ActiveInHierarchy();
    seen.rammed |= acting == "ram thief car";
    seen.chased |= acting == "chase runner";
    return Logged("Mission 9 Activity Completed");
  });
  ASSERT_TRUE(done) << "not done in " << kBudgetSeconds << " s; thief health " << Thief().Health() << ", runner caught "
                    << Runner().Caught();
  const double took = Took();
  EXPECT_LE(took, kBudgetSeconds);
  if (!GetParam().skip) {
    EXPECT_GE(took, kFewestSeconds);
  }
  EXPECT_EQ(seen.stages, (std::vector<std::string>{"car", "ram", "runner"}));
  EXPECT_TRUE(seen.cutscene);
  EXPECT_EQ(Logged("Autoplay presses Skip Cutscene"), GetParam().skip);
  EXPECT_TRUE(seen.rammed);
  EXPECT_TRUE(Thief().BrokenDown());
  EXPECT_TRUE(seen.gotOut) << "the runner is caught on foot, out of the car";
  EXPECT_TRUE(seen.chased);
  EXPECT_TRUE(seen.runnerMarked);
  EXPECT_TRUE(seen.lineOnFoot) << "the guide line leads to the runner once out of the car";
  // The catch completed it, not the wreck.
  EXPECT_TRUE(Runner().Caught());
  EXPECT_FALSE(Failed());
  EXPECT_TRUE(t.Object("HUD/Complete").ActiveInHierarchy());
  EXPECT_FALSE(t.Object("HUD/Thief Health").ActiveInHierarchy());
  NoErrors();
}

INSTANTIATE_TEST_SUITE_P(Cutscene, MissionNineBot,
                         ::testing::Values(Played{"Watched", false}, Played{"Skipped", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wreck does not complete the mission on its own a few seconds later
// (the thief car's handler would): it completes once, at the catch; and the
// complete panel's Next goes on to a mission of the random chain in "Town East".
TEST_F(MissionNine, ItCompletesOnceAtTheCatchAndNextLeadsIntoTheRandomChain) {
  data::UnlockLevel.Set(9);
  Start();
  ASSERT_TRUE(PlayUntil(kBudgetSeconds, [&] { return Logged("Mission 9 Activity Completed"); }));
  EXPECT_TRUE(Runner().Caught()) << "completed before the catch";
  player.Player().Idle();
  t.Seconds(6);  // longer than the wreck's own wait
  EXPECT_EQ(t.log().Count("Mission 9 Activity Completed"), 1u);
  EXPECT_EQ(data::UnlockLevel.Get(), 10);
  ASSERT_TRUE(PlayUntil(10, [&] {
    return data::Activity.Get() != 9 && Logged("Mission " + std::to_string(data::Activity.Get()) + " Activity Start");
  }));
  EXPECT_TRUE(Logged("Autoplay presses Next"));
  const int next = data::Activity.Get();
  EXPECT_GE(next, 1);
  EXPECT_LE(next, 7);
  EXPECT_EQ(data::EnironmentIndex.Get(), 0);
  EXPECT_TRUE(Logged("Mission " + std::to_string(next) + " Activity Start"));
  t.Seconds(1);
  ASSERT_NE(t.engine().Scenes().Active(), nullptr);
  EXPECT_EQ(t.engine().Scenes().Active()->Name(), "Town East");
  NoErrors();
}

// Left to run (the player stays in the car), the driver reaches his garage:
// the failed panel comes up; its Restart plays the mission again, to the catch.
TEST_F(MissionNine, ALostRunnerFailsItAndRestartPlaysItAgain) {
  Start();
  ASSERT_TRUE(PlayUntil(60, [&] { return Of("Runner").ActiveInHierarchy() && Runner().Running(); }));
  player.Player().Idle();  // hands off: nobody chases him
  const Vec3 garage = Of("Escape/Garage").Node().Position();
  for (int frame = 0; frame < 60 * 40 && !Failed(); ++frame) t.Frames(1);
  ASSERT_TRUE(Failed()) << "the runner stands " << Distance(Of("Runner").Node().Position(), garage) << " m from the garage";
  EXPECT_FALSE(Runner().Caught());
  EXPECT_LT(Distance(Of("Runner").Node().Position(), garage), 5.0f);
  EXPECT_FALSE(Logged("Mission 9 Activity Completed"));
  EXPECT_EQ(t.log().Count("Mission 9 Activity Start"), 1u);
  // The bot presses Restart; the mission starts over and is played to the end.
  ASSERT_TRUE(PlayUntil(kBudgetSeconds + 5, [&] { return Logged("Mission 9 Activity Completed"); }));
  EXPECT_TRUE(Logged("Autoplay presses Restart"));
  EXPECT_EQ(t.log().Count("Mission 9 Activity Start"), 2u);
  EXPECT_FALSE(Failed());
  EXPECT_TRUE(Runner().Caught());
  NoErrors();
}

// The two chases, car after car and man after man, allocate nothing per frame
// once under way: the thief driving and the bot in its car on his trail, then
// the runner running with the bot after him on foot.
TEST_F(MissionNine, SteadyChaseFramesAllocateNothing) {
  Start();
  auto step = [&] {
    t.Frames(1);
    player.Step();
  };
  GameObject& hero = t.Object("Player");
  ASSERT_TRUE(PlayUntil(60, [&] { return !hero.ActiveInHierarchy() && Of("Thief Car/Marker").ActiveInHierarchy(); }));
  for (int frame = 0; frame < 30; ++frame) step();  // under way
  ASSERT_EQ(Thief().Health(), 1.0f) << "still chasing";
  testing_support::StartCountingAllocations();
  for (int frame = 0; frame < 40; ++frame) step();
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0) << "car chase";
  EXPECT_EQ(player.Player().Acting(), "ram thief car");

  ASSERT_TRUE(PlayUntil(60, [&] { return hero.ActiveInHierarchy() && Runner().Running(); }));
  for (int frame = 0; frame < 30; ++frame) step();
  ASSERT_FALSE(Runner().Caught()) << "still running";
  testing_support::StartCountingAllocations();
  for (int frame = 0; frame < 30; ++frame) step();
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0) << "foot chase";
  EXPECT_EQ(player.Player().Acting(), "chase runner");
  EXPECT_FALSE(Runner().Caught());
}

}  // namespace
