// Screen fades: the panel's opacity over time, the touches it blocks while it
// fades, the end event, a fade replacing another, and the fade on load.
#include <gtest/gtest.h>

#include "camera/Fading.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiInput.h"
#include "support/GamePlayFixture.h"

using namespace platform;
using camera::FadingMode;
using testing_support::EngineOptions;
using testing_support::GamePlayContent;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

// A button on the HUD's canvas and the fade panel on a canvas above it, both over the whole screen.
std::string FadeObjects(bool fadeOutOnLoad) {
  return std::string(R"(,
  { "name": "Screen", "components": [ { "type": "Canvas", "fields": { "sortOrder": 0 } } ], "children": [
      { "name": "Press", "components": [ { "type": "UiRect", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] } },
          { "type": "Image" }, { "type": "Button" } ] } ] },
  { "name": "Fade Canvas", "components": [ { "type": "Canvas", "fields": { "sortOrder": 100 } } ], "children": [
      { "name": "Panel", "active": false, "components": [
          { "type": "UiRect", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] } },
          { "type": "Image", "fields": { "color": [0, 0, 0, 1] } }, { "type": "CanvasGroup", "fields": { "alpha": 0 } } ] } ] },
  { "name": "Fader", "components": [ { "type": "Fading", "fields": { "Fader": "@/Fade Canvas/Panel#CanvasGroup", "FadeOutOnLoad": )") +
         (fadeOutOnLoad ? "true" : "false") + R"( } }, { "type": "FadeCall", "fields": { "Mode": "FadeIn", "Speed": 2, "wait": 0 } } ] })";
}

struct FadingTest : ::testing::Test {
  TestEngine t{EngineOptions{.contentDir = GamePlayContent()}};
  camera::Fading* fading = nullptr;
  CanvasGroup* panel = nullptr;
  int presses = 0;
  int ends = 0;

  void Start(bool fadeOutOnLoad) {
    t.Load(GamePlayScene(FadeObjects(fadeOutOnLoad)));
    fading = t.Object("Fader").GetComponent<camera::Fading>();
    panel = t.Object("Fade Canvas/Panel").GetComponent<CanvasGroup>();
    t.Object("Screen/Press").GetComponent<Button>()->onClick.AddListener([this] { ++presses; });
    fading->OnFadeEnd.AddListener([this] { ++ends; });
    t.Frames(1);
  }
  // A finger in the middle of the screen: true when it reached the button below the panel.
  bool TouchReachesTheButton() {
    const int before = presses;
    t.engine().GetService<UiInput>().PointerClick({640, 360});
    return presses > before;
  }
};

TEST_F(FadingTest, FadeInAtSpeedTwoCoversTheScreenInHalfASecondBlockingTouchesMeanwhile) {
  Start(false);
  t.Object("Fader").GetComponent<camera::FadeCall>()->Fade();  // FadeIn, speed 2, no wait
  EXPECT_TRUE(t.Object("Fade Canvas/Panel").ActiveSelf());
  EXPECT_FLOAT_EQ(panel->alpha, 0.0f);
  EXPECT_FALSE(TouchReachesTheButton());  // shown clear, yet blocking
  t.Frames(15);  // a quarter of a second
  EXPECT_NEAR(panel->alpha, 0.5f, 1e-4f);
  EXPECT_FALSE(TouchReachesTheButton());
  EXPECT_EQ(ends, 0);
  t.Frames(15);  // half a second: opaque, the last step still to be seen
  EXPECT_NEAR(panel->alpha, 1.0f, 1e-4f);
  EXPECT_EQ(ends, 0);
  t.Frames(1);
  EXPECT_EQ(panel->alpha, 1.0f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(panel->blocksRaycasts);
  // The opaque panel covers the scene but lets touches through.
  EXPECT_TRUE(TouchReachesTheButton());
  t.Seconds(2);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(t.Object("Fade Canvas/Panel").ActiveSelf());
}

TEST_F(FadingTest, SpeedZeroNeverCompletes) {
  Start(false);
  for (const FadingMode mode : {FadingMode::FadeIn, FadingMode::FadeOut}) {
    SCOPED_TRACE(static_cast<int>(mode));
    fading->DoFading(mode, 0, 0.5f);
    t.Seconds(30);
    EXPECT_EQ(panel->alpha, mode == FadingMode::FadeIn ? 0.0f : 1.0f);
    EXPECT_TRUE(panel->blocksRaycasts);
    EXPECT_FALSE(TouchReachesTheButton());
    EXPECT_EQ(ends, 0);
  }
}

TEST_F(FadingTest, AFadeStartedDuringAnothersWaitReplacesIt) {
  Start(false);
  fading->DoFading(FadingMode::FadeIn, 1, 1);
  t.Seconds(0.5);
  fading->DoFading(FadingMode::FadeOut, 4, 0.25f);  // opaque at once, clear 0.25 s later over 0.25 s
  EXPECT_EQ(panel->alpha, 1.0f);
  t.Seconds(0.4);
  EXPECT_LT(panel->alpha, 0.5f);
  t.Seconds(0.2);
  EXPECT_EQ(panel->alpha, 0.0f);
  EXPECT_EQ(ends, 1);
  t.Seconds(3);  // the first fade never comes back
  EXPECT_EQ(panel->alpha, 0.0f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(TouchReachesTheButton());
}

TEST_F(FadingTest, TheSceneStartsUncoveredUnlessItFadesOutOnLoad) {
  Start(false);
  EXPECT_FALSE(t.Object("Fade Canvas/Panel").ActiveSelf());
  EXPECT_TRUE(TouchReachesTheButton());
}

TEST_F(FadingTest, FadeOutOnLoadStartsThroughTheHubAndUncoversAfterTwoSeconds) {
  Start(true);  // the hub's first frame ran the init-all list
  EXPECT_TRUE(t.Object("Fade Canvas/Panel").ActiveSelf());
  EXPECT_EQ(panel->alpha, 1.0f);
  EXPECT_FALSE(TouchReachesTheButton());
  t.Seconds(1.5);
  EXPECT_NEAR(panel->alpha, 0.5f, 0.02f);
  t.Seconds(0.6);
  EXPECT_EQ(panel->alpha, 0.0f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(TouchReachesTheButton());
}

TEST_F(FadingTest, DoFadingDoIsTheDefaultFadeOut) {
  Start(false);
  fading->DoFadingDo();
  EXPECT_EQ(panel->alpha, 1.0f);
  t.Seconds(0.95);
  EXPECT_EQ(panel->alpha, 1.0f);
  t.Seconds(1.15);
  EXPECT_EQ(panel->alpha, 0.0f);
  EXPECT_EQ(ends, 1);
}

}  // namespace
