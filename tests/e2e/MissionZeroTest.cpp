// Mission 0, the introduction, on the shipped content from a fresh data
// folder: the scripted player walks, runs and jumps to the markers the guide
// line shows, gets into the car with the action button and drives to the last
// marker, whose trigger volume completes the mission. Nothing completes it
// for a player who does nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Autoplay.h"
#include "character/ControllerInputManager.h"
#include "data/PrefKeys.h"
#include "navigation/PathManager.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

constexpr double kBudgetSeconds = 40;  // the bot needs about 21
const char* const kSteps[] = {"Walk", "Run", "Jump", "Car", "Drive"};

TEST(MissionZero, TheBotCompletesItThroughTheControlsWithinItsTimeBudget) {
  TempDir dir;
  TestEngine t{EngineOptions{.dataDir = dir.Path()}};
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  app::Autoplayer player;
  std::vector<std::string> shown;  // the steps in the order they came up
  bool ran = false, jumped = false, pressedAction = false, lineShown = false;
  float highest = 0;
  int frame = 0;
  for (; frame < static_cast<int>(kBudgetSeconds * 60) && !t.log().Contains("Mission 0 Activity Completed"); ++frame) {
    t.Frames(1);
    player.Step();
    for (const char* step : kSteps)
      if (t.Object(std::string("Missions/Mission 0/") + step).ActiveInHierarchy() && (shown.empty() || shown.back() != step))
        shown.push_back(step);
    GameObject& hero = t.Object("Player");
    if (hero.ActiveInHierarchy()) {
      ran |= hero.GetComponent<character::ControllerInputManager>()->m_Run;
      highest = std::max(highest, hero.Node().Position().y);
    }
    jumped |= Input::GetButtonDown("Jump");
    pressedAction |= Input::GetButtonDown("Action");
    if (auto guide = navigation::PathManager::Instance())
      lineShown |= guide->pathLine && guide->pathLine->PositionCount() >= 2;
  }
  ASSERT_TRUE(t.log().Contains("Mission 0 Activity Completed")) << "not done in " << kBudgetSeconds << " s; steps seen: "
                                                                 << shown.size();
  EXPECT_EQ(shown, (std::vector<std::string>{"Walk", "Run", "Jump", "Car", "Drive"}));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(jumped);
  EXPECT_GT(highest, 2.0f);  // high enough to touch the raised marker
  EXPECT_TRUE(pressedAction);
  EXPECT_TRUE(lineShown);
  EXPECT_FALSE(t.Object("Player").ActiveInHierarchy());  // he finished in the car
  EXPECT_EQ(data::UnlockLevel.Get(), 1);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
  EXPECT_EQ(player.Player().Touches(), 0);
}

TEST(MissionZero, APlayerWhoDoesNothingIsNeverGivenTheCompletion) {
  TestEngine t;
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  t.Seconds(60);
  EXPECT_TRUE(t.log().Contains("Mission 0 Activity Start"));
  EXPECT_FALSE(t.log().Contains("Mission 0 Activity Completed"));
  EXPECT_TRUE(t.Object("Missions/Mission 0/Walk").ActiveInHierarchy());
}

}  // namespace
