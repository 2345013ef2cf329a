// Mission 1, the thief-car chase, on the shipped content: after the start
// conversation the thief sets off round the block; the scripted player walks
// to the parked car, gets in with the action button, follows the thief along
// the road it took and rams it until it is a wreck, which completes the
// mission and unlocks the next one. The story plays it in "Town West"; the
// chain after mission 9 may play it in "Town East", so it is played in both.
// The thief alone never completes it, and the chase allocates nothing.
#include <gtest/gtest.h>

#include "BotRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "data/PrefKeys.h"
#include "dialogue/DialogueManager.h"
#include "missions/TheifCar_Handler.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiInput.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

using namespace platform;

namespace {

constexpr double kBudgetSeconds = 90;  // the bot needs about 45

struct Town {
  int environment;
  const char* scene;
};

// The seconds the log's "Mission 1 took S s" gives, or -1.
double Took(testing_support::TestEngine& t) {
  const std::string prefix = "Mission 1 took ";
  for (const std::string& line : t.log().Texts())
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size());
  return -1;
}

struct MissionOne : BotRun {
  void Start(int environment) {
    data::UnlockLevel.Set(1);
    data::EnironmentIndex.Set(environment);
    StartScene("Game Play", 1);
  }
};

struct MissionOneInTown : MissionOne, ::testing::WithParamInterface<Town> {};

TEST_P(MissionOneInTown, TheBotRamsTheThiefCarToAWreckWithinItsTimeBudget) {
  {
    const Town town = GetParam();
    Start(town.environment);
    bool pressedAction = false, barShown = false, rammed = false, wrecked = false;
    float thiefMoved = 0, health = -1;
    Vec3 thiefStart{0};
    bool seen = false;
    const bool done = PlayUntil(kBudgetSeconds + 2, [&] {
      if (missions::TheifCar_Handler* thief = missions::ThiefCarInPlay()) {
        if (!seen) thiefStart = thief->Node().Position();
        seen = true;
        thiefMoved = std::max(thiefMoved, Distance(thief->Node().Position(), thiefStart));
        wrecked |= thief->BrokenDown();
        health = thief->Health();
      }
      pressedAction |= Input::GetButtonDown("Action");
      barShown |= t.Object("HUD/Thief Health").ActiveInHierarchy();
      rammed |= player.Player().Acting() == "ram thief car";
      return t.log().Contains("Mission 1 Activity Completed");
    });
    ASSERT_TRUE(done) << "not done; thief health " << health;
    ASSERT_EQ(t.engine().Scenes().Active()->Name(), town.scene);
    EXPECT_GT(Took(t), 0);
    EXPECT_LE(Took(t), kBudgetSeconds);
    EXPECT_TRUE(wrecked);
    EXPECT_GT(thiefMoved, 8.0f);  // it was under way, not rammed where it was parked
    EXPECT_TRUE(pressedAction);
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(rammed);
    EXPECT_FALSE(t.Object("Player").ActiveInHierarchy());  // he did it in the car
    EXPECT_TRUE(t.Object("HUD/Complete").ActiveInHierarchy());
    EXPECT_FALSE(t.Object("HUD/Thief Health").ActiveInHierarchy());
    EXPECT_EQ(data::UnlockLevel.Get(), 2);
    EXPECT_EQ(t.log().Count("Mission 1 Activity Completed"), 1u);
    EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
    EXPECT_EQ(t.log().Count("Autoplay presses Next"), 2u);  // the conversation's two lines, nothing else by hand
    std::printf("%s: mission 1 took %.1f s\n", town.scene, Took(t));
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MissionOneInTown, ::testing::Values(Town{1, "Town West"}, Town{0, "Town East"}),
                         [](const auto& info) { return std::string(info.param.scene).substr(5); });

TEST_F(MissionOne, TheThiefLappingAloneNeverCompletesIt) {
  Start(1);
  t.Seconds(2);
  // The conversation waits for its advance: the thief is still parked.
  auto& next = t.Object("HUD/Dialogue Box/Next");
  ASSERT_TRUE(dialogue::DialogueManager::_Instance->isDialoging);
  const Vec3 parked = missions::ThiefCarInPlay()->Node().Position();
  for (int press = 0; press < 6 && dialogue::DialogueManager::_Instance->isDialoging; ++press) {
    EXPECT_LT(Distance(missions::ThiefCarInPlay()->Node().Position(), parked), 0.2f);
    t.engine().GetService<UiInput>().Touch(next);
    t.Seconds(1.5);
  }
  ASSERT_FALSE(dialogue::DialogueManager::_Instance->isDialoging);
  // It laps the block: past every corner of its route, more than once round.
  const char* const corners[] = {"North East", "South East", "South West", "North West"};
  int passes[4] = {0, 0, 0, 0};
  bool near[4] = {false, false, false, false};
  const Transform& thief = missions::ThiefCarInPlay()->Node();
  for (int frame = 0; frame < 60 * 60; ++frame) {
    t.Frames(1);
    for (int c = 0; c < 4; ++c) {
      const Vec3 corner = t.Object(std::string("Missions/Mission 1/Route/") + corners[c]).Node().Position();
      const bool now = Distance(Vec3(thief.Position().x, 0, thief.Position().z), corner) < 6.0f;
      if (now && !near[c]) ++passes[c];
      near[c] = now;
    }
  }
  for (int c = 0; c < 4; ++c) EXPECT_GE(passes[c], 2) << corners[c];
  EXPECT_TRUE(t.log().Contains("Mission 1 Activity Start"));
  EXPECT_FALSE(t.log().Contains("Mission 1 Activity Completed"));
  EXPECT_FALSE(missions::ThiefCarInPlay()->BrokenDown());
  EXPECT_TRUE(t.Object("Missions/Mission 1/Car").ActiveInHierarchy());
}

// The chase once the bot drives: the thief on its laps, the bot after it
// along its trail, the marker and the health bar on the HUD.
TEST_F(MissionOne, SteadyChaseFramesAllocateNothing) {
  Start(1);
  ASSERT_TRUE(PlayUntil(30, [&] {
    return !t.Object("Player").ActiveInHierarchy() && player.Player().Acting() == "ram thief car";
  }));
  PlayUntil(1, [] { return false; });  // under way in the car
  const float health = missions::ThiefCarInPlay()->Health();
  const Vec3 from = t.Object("Player Car").Node().Position();
  testing_support::StartCountingAllocations();
  PlayUntil(2, [] { return false; });
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_EQ(player.Player().Acting(), "ram thief car");
  EXPECT_GT(Distance(t.Object("Player Car").Node().Position(), from), 10.0f) << "it drove after the thief";
  EXPECT_EQ(missions::ThiefCarInPlay()->Health(), health) << "no ram in these frames (those play the sparks)";
}

}  // namespace
