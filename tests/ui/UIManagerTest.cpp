// The HUD manager: fades, focus, panels, pause and the mission number rules of Next.
#include <gtest/gtest.h>

#include "character/ControllerInputManager.h"
#include "data/PrefKeys.h"
#include "platform/engine/Clock.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichText.h"
#include "support/GamePlayFixture.h"
#include "ui/LoadingScreen.h"
#include "ui/UIManager.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::GamePlayContent;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

// Plays a small game scene frame by frame on the test engine, calls the HUD manager directly, and
// reads back group alphas, active panels, reward text and stored numbers. SetUp's one frame has
// already moved the fades, so each fixture test starts 1/60 s in. The raw pointers belong to the
// scene loaded there; a test that loads another must fetch the manager through Instance again.
struct Hud : ::testing::Test {
  TestEngine t{EngineOptions{.contentDir = GamePlayContent()}};
  ui::UIManager* ui = nullptr;
  CanvasGroup* controls = nullptr;
  CanvasGroup* markers = nullptr;
  void SetUp() override {
    t.Load(GamePlayScene());
    t.Frames(1);  // the hub's first frame runs the managers' Init
    ui = ui::UIManager::Instance().Get();
    controls = t.Object("HUD/Player Controls").GetComponent<CanvasGroup>();
    markers = t.Object("HUD/Markers").GetComponent<CanvasGroup>();
  }
};

TEST_F(Hud, ControlsFadeInFromZeroOverOneSecondAndFocusReversesWithoutAJump) {
  EXPECT_NEAR(controls->alpha, 1.0f / 60, 1e-4f);  // set to 0 by Init, then one frame of fade
  // The markers start from 0.5, not 0, and rise at the same rate, so they are full after half a
  // second and must then hold at 1.
  EXPECT_NEAR(markers->alpha, 0.5f + 1.0f / 60, 1e-4f);
  EXPECT_FALSE(t.Object("HUD/Action").ActiveSelf());
  t.Frames(59);
  EXPECT_NEAR(controls->alpha, 1.0f, 1e-4f);
  EXPECT_NEAR(markers->alpha, 1.0f, 1e-4f);
  ui->Focus(true);
  EXPECT_FALSE(t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl);
  t.Frames(12);  // 0.2 s
  EXPECT_NEAR(controls->alpha, 0.8f, 1e-3f);
  ui->Focus(false);
  EXPECT_TRUE(t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl);
  // 0.1 s back up from 0.8 gives 0.9; a fade in that began again at 0 would stand at 0.1.
  t.Frames(6);
  EXPECT_NEAR(controls->alpha, 0.9f, 1e-3f);
}

TEST_F(Hud, PauseFreezesTheFadeMidwayAndResumeKeepsFocus) {
  t.Seconds(1);  // both groups fully in
  ui->Focus(true);
  t.Frames(12);  // 0.2 s into the fade out
  ASSERT_NEAR(controls->alpha, 0.8f, 1e-3f);
  ASSERT_NEAR(markers->alpha, 0.8f, 1e-3f);
  ui->Pause();
  EXPECT_TRUE(t.Object("HUD/Pause").ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0.0f);
  // Half a second of frames would take 0.8 down to 0.3 if the fade ran on real time.
  t.Frames(30);
  EXPECT_NEAR(controls->alpha, 0.8f, 1e-3f);
  EXPECT_NEAR(markers->alpha, 0.8f, 1e-3f);
  ui->Resume();
  t.Frames(6);
  EXPECT_NEAR(controls->alpha, 0.7f, 1e-3f);  // the fade goes on from where it stood
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_FALSE(t.Object("HUD/Pause").ActiveSelf());
  EXPECT_TRUE(ui->isFocus);
  EXPECT_FALSE(t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl);
}

TEST_F(Hud, ThePausePanelOpensWithItsTweenWhileTimeStands) {
  Transform& panel = t.Object("HUD/Pause").Node();
  ui->Pause();
  t.Frames(1);
  EXPECT_LT(panel.LocalScale().x, 0.9f);  // the "p" tween starts from 0.8
  t.Frames(20);  // a third of a second of real time, none of game time
  EXPECT_NEAR(panel.LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(Hud, SkipCompletesTheCurrentMission) {
  // Matches the LevelIndex of the entry added below, and is stored before the load so that the new
  // scene starts on that mission.
  data::Activity.Set(1);
  t.Load(testing_support::GamePlayScene(
      R"(, { "name": "Mission 1", "components": [ { "type": "Activity", "fields": { "Cash": 70 } } ] })",
      R"([ { "LevelIndex": 1, "m_Activity": "@/Mission 1#Activity" } ])"));
  t.Frames(1);
  // Drops the lines of the load and the first frame, since the log is compared whole and in order
  // below.
  t.log().Clear();
  ui::UIManager::Instance()->Skip();
  EXPECT_TRUE(t.Object("HUD/Complete").ActiveSelf());
  EXPECT_EQ(t.Object("HUD/Complete/Reward").GetComponent<RichText>()->text, "X70");
  EXPECT_EQ(t.log().Texts(),
            (std::vector<std::string>{"Mission 1 Activity Completed", "Mission 1 took 0.0 s", "Mission 1 Skip"}));
  EXPECT_TRUE(ui::UIManager::Instance()->isFocus);
}

TEST_F(Hud, MissionPanelsShowTheRewardAndTakeTheFocus) {
  // Zero coins still shows as X0, and the second pass checks that a panel already open takes the
  // new amount.
  for (int coins : {0, 250}) {
    ui->MissionComplete(coins);
    EXPECT_TRUE(t.Object("HUD/Complete").ActiveSelf());
    EXPECT_EQ(t.Object("HUD/Complete/Reward").GetComponent<RichText>()->text, "X" + std::to_string(coins));
    EXPECT_TRUE(ui->isFocus);
  }
  // Clears the focus left by the complete panel, so that a true isFocus below comes from
  // MissionFailed.
  ui->Focus(false);
  ui->MissionFailed();
  EXPECT_TRUE(t.Object("HUD/Failed").ActiveSelf());
  EXPECT_TRUE(ui->isFocus);
  ui->Restart();  // changes nothing by itself
  EXPECT_TRUE(t.Object("HUD/Failed").ActiveSelf());
}

TEST_F(Hud, NextAdvancesTheMissionAndEnvironment) {
  struct Case {
    int activity, environmentBefore, activityAfter, environmentAfter;
  };
  // The mission goes up by one, 8 to 9 included, and the environment flips between 0 and 1.
  const Case cases[] = {{0, 0, 1, 1}, {1, 1, 2, 0}, {8, 0, 9, 1}, {4, 1, 5, 0}};
  for (const auto& c : cases) {
    data::Activity.Set(c.activity);
    data::EnironmentIndex.Set(c.environmentBefore);
    ui->Next();
    EXPECT_EQ(data::Activity.Get(), c.activityAfter) << c.activity;
    EXPECT_EQ(data::EnironmentIndex.Get(), c.environmentAfter) << c.activity;
  }
  bool seen[10] = {};
  // From 9 the next mission is drawn from 1 to 7. If each is equally likely, 400 draws miss a
  // given one with chance (6/7)^400, about 1e-27.
  for (int i = 0; i < 400; ++i) {
    data::Activity.Set(9);
    data::EnironmentIndex.Set(1);
    ui->Next();
    const int a = data::Activity.Get();
    // The range is asserted before a is used as an index into seen.
    ASSERT_GE(a, 1);
    ASSERT_LE(a, 7);
    seen[a] = true;
    EXPECT_EQ(data::EnironmentIndex.Get(), 0);
  }
  for (int a = 1; a <= 7; ++a) EXPECT_TRUE(seen[a]) << a;
  EXPECT_EQ(t.engine().Scenes().Active()->Name(), "Game Play");  // Next never loads a scene
}

TEST(LoadingScreen, ProgressShowsAWholeNumberPercentOfNinetyPercent) {
  // The bar is the reported value over 0.9, held at 1: 0.45 gives 0.5, while 1.0 would give 1.11
  // and stays at 1.
  const struct {
    float reported;
    float bar;
    const char* text;
  } cases[] = {{0.0f, 0.0f, "0%"}, {0.45f, 0.5f, "50%"}, {0.9f, 1.0f, "100%"}, {1.0f, 1.0f, "100%"}, {0.3f, 1.0f / 3, "33%"}};
  for (const auto& c : cases) {
    const float p = ui::LoadingProgress(c.reported);
    EXPECT_NEAR(p, c.bar, 1e-6f);
    EXPECT_EQ(ui::LoadingPercent(p), c.text);
  }
}

TEST_F(Hud, LoadSceneWhilePausedRestoresTimeAndReplacesTheScene) {
  ui->Pause();
  ui->LoadScene("Env B");
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_TRUE(t.Object("HUD/Loading").ActiveSelf());
  t.Frames(1);  // requested, built at the end of this frame
  EXPECT_EQ(t.Object("HUD/Loading/Percent").GetComponent<RichText>()->text, "0%");
  t.Frames(1);  // live at the end of the next
  ASSERT_EQ(t.engine().Scenes().Loaded().size(), 1u);
  EXPECT_EQ(t.engine().Scenes().Active()->Name(), "Env B");
  EXPECT_EQ(ui::UIManager::Instance(), nullptr);
}

}  // namespace
