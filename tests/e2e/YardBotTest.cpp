// The scripted player alone plays the set pieces of the shipped "Toolkit
// Yard", as --autoplay runs it: it rams the thief car to a wreck, decides at
// the check point by the lamp, and catches the runner on foot, each within a
// time budget, through the input layer and on-screen touches only. And it
// skips a cutscene only when told to.
#include <gtest/gtest.h>

#include "BotRun.h"

#include "Autoplay.h"
#include "cutscenes/TimelineManager.h"
#include "data/PrefKeys.h"
#include "missions/AIRunner.h"
#include "missions/Car_Handler.h"
#include "missions/Check_PointHandler.h"
#include "missions/TheifCar_Handler.h"
#include "platform/input/Input.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/scene/SceneManager.h"
#include "support/GamePlayFixture.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

struct BotInYard : BotRun {
  void Start(int activity) { StartScene("Toolkit Yard", activity); }
  bool Logged(const std::string& text) { return t.log().Contains(text); }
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

// Out of the car in the middle of the chase: it walks back, gets in with the
// action button and rams on.
TEST_F(BotInYard, OnFootDuringTheChaseItGetsBackIntoTheCarAndRamsOn) {
  Start(0);
  GameObject& hero = t.Object("Player");
  ASSERT_TRUE(PlayUntil(10, [&] { return missions::ThiefCarInPlay() && !hero.ActiveInHierarchy(); }));
  // The player brakes to a stop and gets out (the bot's hands off meanwhile).
  ScriptedInput& script = t.engine().GetService<Input>().Script();
  auto* car = t.Object("Player Car").GetComponent<VehicleController>();
  script.SetAxis("Vertical", -1);
  for (int frame = 0; frame < 600 && std::abs(car->ForwardSpeed()) > 0.5f; ++frame) t.Frames(1);
  script.SetAxis("Vertical", 0);
  t.Frames(10);
  script.Tap("Action");
  t.Frames(2);
  ASSERT_TRUE(hero.ActiveInHierarchy()) << "out of the car";
  ASSERT_FALSE(missions::ThiefCarInPlay()->BrokenDown());
  bool backIn = false;
  const bool done = PlayUntil(90, [&] {
    backIn |= !hero.ActiveInHierarchy();
    return Logged("Thief Chase Activity Completed");
  });
  EXPECT_TRUE(backIn);
  EXPECT_TRUE(done);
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

// A car at a check point of the game-play fixture, its lamp lit and the
// buttons up: the bot presses Allow for green and Stop for red. (The
// fixture's HUD buttons are not laid out on a canvas, so the touch is the
// call; the shipped yard above shows a touch completing the mission.)
std::string CarAtGate(const std::string& name, bool illegal, float x) {
  return R"(, { "name": ")" + name + R"(", "tag": "Test", "position": [)" + std::to_string(x) +
         R"(, 1, -20], "components": [
        { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
        { "type": "BoxCollider", "fields": { "size": [2, 1, 4] } },
        { "type": "Car_Handler", "fields": { "LED": "@/Check Point/)" + name +
         R"(/Lamp", "GareenLED": "LED Green", "RedLED": "LED Red", "illegal": )" + (illegal ? "true" : "false") +
         R"( } } ],
      "children": [ { "name": "Lamp", "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                                                   { "type": "MeshRenderer", "fields": { "materials": ["LED Off"] } } ] } ] })";
}

TEST(BotAtCheckPoint, ItAllowsAGreenLampAndStopsARedOneAfterTheLampHasLit) {
  for (const bool illegal : {false, true}) {
    SCOPED_TRACE(illegal ? "red" : "green");
    TestEngine t;
    data::Activity.Set(1);
    t.Load(testing_support::GamePlayScene(
        R"(, { "name": "Check Point", "components": [ { "type": "Activity" } ], "children": [
          { "name": "Gate", "components": [
            { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [6, 3, 4] } },
            { "type": "Check_PointController" }, { "type": "Check_PointHandler" } ] })" +
            CarAtGate("Car", illegal, 0) + " ] }",
        R"([ { "LevelIndex": 1, "m_Activity": "@/Check Point#Activity" } ])"));
    t.Frames(2);
    app::Autoplayer player;
    GameObject& car = t.Object("Check Point/Car");
    car.Node().SetPosition({0, 1, 0});  // into the gate
    t.Frames(3);
    ASSERT_EQ(&missions::Check_PointHandler::CurrentCar()->Owner(), &car);
    car.GetComponent<missions::Car_Handler>()->Check();
    t.Object("HUD/Allow").SetActive(true);
    t.Object("HUD/Stop").SetActive(true);
    bool early = false;
    for (int frame = 0; frame < 60 * 6 && !t.log().Contains("Autoplay presses"); ++frame) {
      t.Frames(1);
      player.Step();
      early |= t.log().Contains("Autoplay presses") &&
               car.GetComponent<missions::Car_Handler>()->Shown() == missions::CarCheckShown::Nothing;
    }
    EXPECT_FALSE(early) << "pressed before the lamp lit";
    EXPECT_TRUE(t.log().Contains(illegal ? "Autoplay presses Stop" : "Autoplay presses Allow"));
    EXPECT_FALSE(t.log().Contains(illegal ? "Autoplay presses Allow" : "Autoplay presses Stop"));
    for (int frame = 0; frame < 120; ++frame) {
      t.Frames(1);
      player.Step();
    }
    EXPECT_EQ(t.log().Count("Autoplay presses Stop") + t.log().Count("Autoplay presses Allow"), 1u)
        << "one decision per car";
  }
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
