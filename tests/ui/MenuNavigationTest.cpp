// The shipped menus and panels by keyboard and controller: the focus moves
// between buttons, Enter presses, Escape goes back (and on the main menu
// asks before quitting), and in the game it opens and closes the pause panel.
#include <gtest/gtest.h>

#include <string>

#include "data/PrefKeys.h"
#include "platform/ads/HouseAds.h"
#include "platform/engine/Clock.h"
#include "platform/engine/OpenUrl.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiNavigation.h"
#include "support/Testing.h"
#include "ui/UIManager.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

struct Menus : ::testing::Test {
  TempDir dir;
  TestEngine t{EngineOptions{.dataDir = dir.Path()}};

  ScriptedInput& Keys() { return t.engine().GetService<Input>().Script(); }
  std::string Scene() {
    platform::Scene* s = t.engine().Scenes().Active();
    return s ? s->Name() : "";
  }
  bool RunUntilScene(const std::string& name, double seconds = 3) {
    for (int f = 0; f < static_cast<int>(seconds * 60) && Scene() != name; ++f) t.Frames(1);
    t.Frames(1);
    return Scene() == name;
  }
  // One press of a named button, then a few frames.
  void Tap(const char* button) {
    Keys().Tap(button);
    t.Frames(3);
  }
  // One push of the arrows or the stick, then back to rest.
  void Push(const char* axis, float value) {
    Keys().SetAxis(axis, value);
    t.Frames(1);
    Keys().SetAxis(axis, 0);
    t.Frames(2);
  }
  std::string Focused() {
    Selectable* s = t.engine().GetService<UiNavigation>().Focused();
    return s ? s->Owner().Name() : "";
  }
};

TEST_F(Menus, KeysLeadFromTheMainMenuThroughTheLevelSelectorIntoAMission) {
  data::UnlockLevel.Set(2);
  ASSERT_NE(t.engine().Scenes().LoadNow("Main Menu"), nullptr);
  t.Frames(2);
  auto& navigation = t.engine().GetService<UiNavigation>();
  EXPECT_EQ(Focused(), "Play") << "the menu comes up with play focused";
  EXPECT_FALSE(navigation.FocusVisible()) << "drawn only once a key is used";

  // The first push shows the focus; the next ones move it.
  Push("Vertical", -1);
  EXPECT_TRUE(navigation.FocusVisible());
  EXPECT_EQ(Focused(), "Play");
  const std::pair<const char*, float> road[] = {{"Vertical", -1}, {"Horizontal", 1}, {"Vertical", -1},
                                                {"Horizontal", -1}, {"Vertical", 1}, {"Vertical", 1}};
  const char* expected[] = {"Rate", "More Games", "Quit", "Settings", "Rate", "Play"};
  for (std::size_t k = 0; k < std::size(road); ++k) {
    Push(road[k].first, road[k].second);
    EXPECT_EQ(Focused(), expected[k]) << "step " << k;
  }
  Push("Vertical", 1);
  EXPECT_EQ(Focused(), "Play") << "nothing above play: the focus stays";

  // Enter presses play; the selector opens on card 0 with three cards open.
  Tap("Submit");
  ASSERT_TRUE(RunUntilScene("Level Selection"));
  EXPECT_EQ(Focused(), "Level 0");
  // Right reaches the paging button; Enter pages twice, Left goes back to the card, Enter starts it.
  Push("Horizontal", 1);
  Push("Horizontal", 1);
  EXPECT_EQ(Focused(), "Right");
  Tap("Submit");
  Tap("Submit");
  Push("Horizontal", -1);
  EXPECT_EQ(Focused(), "Level 2");
  Tap("Submit");
  ASSERT_TRUE(RunUntilScene("Game Play", 5));
  EXPECT_EQ(data::Activity.Get(), 2);
}

TEST_F(Menus, HoldingADirectionRepeatsAfterAPauseAndTheStickCountsPastHalfway) {
  ASSERT_NE(t.engine().Scenes().LoadNow("Main Menu"), nullptr);
  t.Frames(2);
  Push("Vertical", -1);  // shows the focus on play
  Keys().SetAxis("Vertical", -0.3f);  // a stick resting near the centre moves nothing
  t.Frames(60);
  EXPECT_EQ(Focused(), "Play");
  // Held down: one step at once, the next after 0.4 s, then every 0.12 s.
  Keys().SetAxis("Vertical", -0.9f);
  t.Frames(1);
  EXPECT_EQ(Focused(), "Rate");
  t.Frames(22);
  EXPECT_EQ(Focused(), "Rate");
  t.Frames(3);
  EXPECT_EQ(Focused(), "Settings");
  t.Frames(8);
  EXPECT_EQ(Focused(), "Privacy Policy");
  Keys().SetAxis("Vertical", 0);
}

TEST_F(Menus, EscapeOnTheMainMenuAsksBeforeQuitting) {
  ASSERT_NE(t.engine().Scenes().LoadNow("Main Menu"), nullptr);
  t.Frames(2);
  ClearQuitRequest();
  Tap("Cancel");
  ASSERT_TRUE(t.Object("Canvas/Quit Dialog").ActiveInHierarchy());
  EXPECT_EQ(Focused(), "No") << "the safe answer is focused";
  Push("Vertical", -1);  // shows it; the menu's buttons below the dialog are out of reach
  Push("Vertical", -1);
  EXPECT_EQ(Focused(), "No");
  // Escape again answers no; the menu gets its focus back.
  Tap("Cancel");
  EXPECT_FALSE(t.Object("Canvas/Quit Dialog").ActiveInHierarchy());
  EXPECT_EQ(Focused(), "Play");
  EXPECT_FALSE(QuitRequested());
  // The controller's start button asks too; Left and Enter say yes.
  Tap("Pause");
  ASSERT_TRUE(t.Object("Canvas/Quit Dialog").ActiveInHierarchy());
  Push("Horizontal", -1);
  EXPECT_EQ(Focused(), "Yes");
  Tap("Submit");
  EXPECT_TRUE(QuitRequested());
  ClearQuitRequest();
}

TEST_F(Menus, AFullScreenAdKeepsTheKeysOffTheMenuBelowAndEscapeClosesIt) {
  ASSERT_NE(t.engine().Scenes().LoadNow("Main Menu"), nullptr);
  t.Frames(2);
  auto& house = t.engine().GetService<HouseAds>();
  auto ad = house.RequestInterstitial("unit", {});
  t.Seconds(1.1);
  ASSERT_TRUE(ad->Show());
  t.Frames(1);
  EXPECT_EQ(Focused(), "Close") << "the close button, never the ad's page, is focused";
  Push("Vertical", -1);
  Push("Vertical", -1);
  Tap("Submit");
  EXPECT_EQ(Scene(), "Main Menu");
  EXPECT_FALSE(t.Object("Canvas/Loading").ActiveSelf()) << "the menu's play was not pressed under the ad";
  EXPECT_FALSE(house.FullScreenShowing()) << "Enter pressed the focused close button";
  ad = house.RequestInterstitial("unit", {});
  t.Seconds(1.1);
  ASSERT_TRUE(ad->Show());
  t.Frames(1);
  Tap("Cancel");
  EXPECT_FALSE(house.FullScreenShowing());
  EXPECT_FALSE(t.Object("Canvas/Quit Dialog").ActiveSelf()) << "one Escape, for the ad only";
  EXPECT_EQ(Focused(), "Play");
}

TEST_F(Menus, EscapeOnTheLevelSelectorGoesBackToTheMainMenu) {
  ASSERT_NE(t.engine().Scenes().LoadNow("Level Selection"), nullptr);
  t.Frames(2);
  Keys().Tap("Cancel");
  t.Frames(1);
  ASSERT_TRUE(t.Object("Canvas/Loading").ActiveSelf());
  // Keys do nothing while the loading screen is up.
  EXPECT_EQ(Focused(), "");
  Keys().Tap("Submit");
  t.Frames(1);
  EXPECT_EQ(data::Activity.Get(), 0) << "no card started under the loading screen";
  ASSERT_TRUE(RunUntilScene("Main Menu"));
}

TEST_F(Menus, EscapeInTheGameOpensThePausePanelAndClosesItAgain) {
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  t.Seconds(2);
  GameObject& pause = t.Object("HUD/Pause");
  ASSERT_FALSE(pause.ActiveSelf());
  // During play the arrows walk and Enter or the controller's east button do not touch the HUD.
  Tap("Submit");
  Tap("Cancel");
  EXPECT_FALSE(pause.ActiveSelf());
  EXPECT_EQ(Focused(), "");
  Tap("Pause");
  ASSERT_TRUE(pause.ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(Focused(), "Resume");
  // With game time stopped the focus still moves and Escape still closes the panel.
  Push("Vertical", -1);
  Push("Vertical", -1);
  EXPECT_EQ(Focused(), "Settings");
  Tap("Pause");
  EXPECT_FALSE(pause.ActiveSelf());
  EXPECT_EQ(Time::Scale(), 1);
  // Paused again, the panel starts at resume; the settings screen opens over
  // it and Escape closes only that.
  Tap("Pause");
  EXPECT_EQ(Focused(), "Resume");
  Push("Vertical", -1);
  Tap("Submit");
  GameObject& settings = t.Object("HUD/Settings Screen");
  ASSERT_TRUE(settings.ActiveSelf());
  EXPECT_EQ(Focused(), "Slider") << "master volume first";
  Tap("Cancel");
  EXPECT_FALSE(settings.ActiveSelf());
  EXPECT_TRUE(pause.ActiveSelf());
  EXPECT_EQ(Focused(), "Settings") << "the panel's focus is where it was";
  // The main-menu button, by keys.
  Push("Vertical", -1);
  EXPECT_EQ(Focused(), "Main Menu");
  Tap("Submit");
  ASSERT_TRUE(RunUntilScene("Main Menu", 5));
}

TEST_F(Menus, TheMissionPanelsButtonsArePressedWithEnterAndEscapePausesOverThem) {
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  t.Seconds(1);
  ui::UIManager::Instance()->MissionFailed();
  t.Frames(2);
  EXPECT_EQ(Focused(), "Restart");
  // Escape pauses over the panel, and gives it back on resume.
  Tap("Cancel");
  ASSERT_TRUE(t.Object("HUD/Pause").ActiveSelf());
  EXPECT_EQ(Focused(), "Resume");
  Tap("Cancel");
  EXPECT_FALSE(t.Object("HUD/Pause").ActiveSelf());
  EXPECT_EQ(Focused(), "Restart");
  Tap("Submit");
  EXPECT_TRUE(t.Object("HUD/Loading").ActiveSelf()) << "the restart reloads the game";
}

}  // namespace
