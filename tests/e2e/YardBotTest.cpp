// The scripted player alone plays the set pieces of the shipped "Toolkit
// Yard", as --autoplay runs it: it rams the thief car to a wreck, decides at
// the check point by the lamp, and catches the runner on foot, each within a
// time budget, through the input layer and on-screen touches only. And it
// skips a cutscene only when told to.
#include <gtest/gtest.h>

#include "Autoplay.h"
#include "cutscenes/TimelineManager.h"
#include "data/PrefKeys.h"
#include "missions/AIRunner.h"
#include "missions/Car_Handler.h"
#include "missions/Check_PointHandler.h"
#include "missions/TheifCar_Handler.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

struct BotInYard : ::testing::Test {
  TestEngine t;
  app::Autoplayer player;
  void Start(int activity) {
    data::Activity.Set(activity);
    ASSERT_NE(t.engine().Scenes().LoadNow("Toolkit Yard"), nullptr);
  }
  bool Logged(const std::string& text) { return t.log().Contains(text); }
  // Plays frames with the bot until `done` or the budget is spent; true when done.
  template <class F>
  bool PlayUntil(double seconds, F done) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      t.Frames(1);
      player.Step();
      if (done()) return true;
    }
    return false;
  }
  void NoErrors() {
    const auto errors = t.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
};

TEST_F(BotInYard, ItRamsTheThiefCarUntilItBreaksDown) {
  Start(0);
  bool rammed = false, drove = false;
  const bool done = PlayUntil(90, [&] {
    rammed |= player.Player().Acting() == "ram thief car";
    drove |= Input::GetAxisRaw("Vertical") > 0.5f;
    return Logged("Thief Chase Activity Completed");
  });
  missions::TheifCar_Handler* thief = FindFirstActive<missions::TheifCar_Handler>();
  ASSERT_TRUE(done) << "thief health " << (thief ? thief->Health() : -1);
  ASSERT_NE(thief, nullptr);
  EXPECT_TRUE(thief->BrokenDown());
  EXPECT_TRUE(rammed);
  EXPECT_TRUE(drove);
  EXPECT_TRUE(t.Object("HUD/Complete").ActiveInHierarchy());
  NoErrors();
}

TEST_F(BotInYard, AtTheCheckPointItReadsTheRedLampAndStopsTheIllegalCar) {
  Start(1);
  std::vector<std::string> pressed;
  const bool done = PlayUntil(60, [&] {
    if (player.Player().Acting() == "check point") {
      missions::Car_Handler* car = missions::Check_PointHandler::CurrentCar();
      pressed.push_back(car ? car->Owner().Name() : "?");
    }
    return Logged("Check Point Activity Completed") || t.Object("HUD/Failed").ActiveInHierarchy();
  });
  ASSERT_TRUE(done);
  EXPECT_TRUE(Logged("Check Point Activity Completed"));
  EXPECT_FALSE(t.Object("HUD/Failed").ActiveInHierarchy()) << "a wrong call";
  // The yard waves its first (legal) car through itself; the second is the player's call.
  EXPECT_EQ(pressed, (std::vector<std::string>{"Smuggler"}));
  EXPECT_TRUE(Logged("Autoplay presses Stop"));
  EXPECT_FALSE(Logged("Autoplay presses Allow"));
  NoErrors();
}

TEST_F(BotInYard, ItChasesTheRunnerOnFootUntilCaught) {
  Start(2);
  auto* runner = t.Object("Missions/Catch/Runner").GetComponent<missions::AIRunner>();
  bool chased = false;
  const bool done = PlayUntil(90, [&] {
    chased |= player.Player().Acting() == "chase runner";
    return Logged("Catch Activity Completed");
  });
  ASSERT_TRUE(done);
  EXPECT_TRUE(runner->Caught());
  EXPECT_TRUE(chased);
  NoErrors();
}

// The "Stage" opens with a skippable cutscene.
struct BotAtCutscene : ::testing::Test {
  TestEngine t;
  app::Autoplayer player;
  // Seconds of cutscene the bot sat through (up to `limit`).
  double Watch(double limit) {
    if (!t.engine().Scenes().LoadNow("Stage")) return -1;
    double shown = -1;
    for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame) {
      t.Frames(1);
      player.Step();
      const bool playing = cutscenes::TimelineManager::Instance()->IsTimelinePlaying;
      if (playing && shown < 0) shown = frame / 60.0;
      if (!playing && shown >= 0) return frame / 60.0 - shown;
    }
    return shown < 0 ? -1 : limit - shown;
  }
};

TEST_F(BotAtCutscene, PlainAutoplayWatchesTheCutsceneAndSkipPressesItsSkipButton) {
  const double watched = Watch(40);
  ASSERT_GT(watched, 0) << "no cutscene played";
  EXPECT_FALSE(t.log().Contains("Autoplay presses Skip Cutscene"));
  EXPECT_GT(watched, 2.0) << "sat through to its end";
}

TEST_F(BotAtCutscene, WithSkipItPressesTheSkipButtonOnceItIsShown) {
  player.SkipCutscenes(true);
  const double watched = Watch(40);
  ASSERT_GT(watched, 0) << "no cutscene played";
  EXPECT_TRUE(t.log().Contains("Autoplay presses Skip Cutscene"));
  EXPECT_LT(watched, 1.5) << "a moment to see the button, then skipped";
}

}  // namespace
