// From launch to the missions on the shipped content, headless, as the
// scripted player presses the buttons: splash, main menu, level selector,
// mission 0, next, mission 1, and back to the level selector with one more
// card open for each finished mission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Autoplay.h"
#include "BotRun.h"
#include "data/PrefKeys.h"
#include "platform/ads/AdProvider.h"
#include "platform/engine/Clock.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "support/Testing.h"
#include "ui/Level_Selector.h"
#include "ui/UIManager.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

std::string Active(TestEngine& t) {
  Scene* s = t.engine().Scenes().Active();
  return s ? s->Name() : "";
}

std::vector<bool> OpenCards() {
  std::vector<bool> open;
  if (auto* s = FindFirstActive<ui::Level_Selector>())
    for (const auto& b : s->Level) open.push_back(b->interactable);
  return open;
}

bool RunUntil(TestEngine& t, const std::string& scene, app::Autoplayer* player, double seconds) {
  for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
    if (Active(t) == scene) return true;
    t.Frames(1);
    if (player) player->Step();
  }
  return Active(t) == scene;
}

void WaitForAds(TestEngine& t) {
  for (int f = 0; f < 60 * 10 && FullScreenAdShowing(); ++f) t.Frames(1);
  ASSERT_FALSE(FullScreenAdShowing());
}

TEST(FrontEndRoad, AFreshInstallationGoesFromTheSplashThroughTheMenuToMissionZeroThenOne) {
  TempDir dir;
  TestEngine t{EngineOptions{.dataDir = dir.Path()}};
  ASSERT_NE(t.engine().Scenes().LoadNow("Splash"), nullptr);
  app::Autoplayer player;

  // The menu replaces the splash after its 6 s.
  ASSERT_TRUE(RunUntil(t, "Main Menu", &player, 7));
  EXPECT_NEAR(Time::Now(), 6.0, 0.05);

  // The scripted player presses play; the selector has only the first card open.
  ASSERT_TRUE(RunUntil(t, "Level Selection", &player, 4));
  t.Frames(1);
  const std::vector<bool> firstCardOnly{true, false, false, false, false, false, false, false, false, false};
  EXPECT_EQ(OpenCards(), firstCardOnly);

  // It presses card 0, plays mission 0, presses next and plays mission 1.
  for (int f = 0; f < 60 * 60 * 3 && !t.log().Contains("Mission 1 Activity Completed"); ++f) {
    t.Frames(1);
    player.Step();
  }
  // The menu's presses, then the missions (what the scripted player does
  // inside a mission is the mission's own test).
  std::vector<std::string> menu;
  for (const std::string& line : t.log().Texts())
    if (line == "Autoplay presses Play" || line.rfind("Autoplay presses Level", 0) == 0) menu.push_back(line);
  EXPECT_EQ(menu, (std::vector<std::string>{"Autoplay presses Play", "Autoplay presses Level 0"}));
  EXPECT_EQ(MissionRoad(t.log()),
            (std::vector<std::string>{"Mission 0 Activity Start", "Mission 0 Activity Completed", "Mission 0 took",
                                      "Mission 1 Activity Start", "Mission 1 Activity Completed", "Mission 1 took"}));
  EXPECT_TRUE(t.log().Contains("Autoplay presses Next"));
  EXPECT_EQ(data::Activity.Get(), 1);
  EXPECT_EQ(data::UnlockLevel.Get(), 2);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();

  // Back through the pause panel's main-menu button and the menu's play,
  // each pressed once the ad its screen offers has closed (it closes itself,
  // on unscaled time, so also in the paused game).
  auto& touch = t.engine().GetService<UiInput>();
  ui::UIManager::Instance()->Pause();
  EXPECT_TRUE(FullScreenAdShowing());
  WaitForAds(t);
  ASSERT_TRUE(touch.Touch(t.Object("HUD/Pause/Main Menu")).clicked);
  ASSERT_TRUE(RunUntil(t, "Main Menu", nullptr, 3));
  WaitForAds(t);
  t.Frames(1);
  ASSERT_TRUE(touch.Touch(t.Object("Canvas/Play")).clicked);
  ASSERT_TRUE(RunUntil(t, "Level Selection", nullptr, 3));
  t.Frames(1);
  EXPECT_EQ(OpenCards(), (std::vector<bool>{true, true, true, false, false, false, false, false, false, false}));
}

}  // namespace
