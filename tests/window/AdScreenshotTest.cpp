// The house ads in a window, from the splash as a player meets them: the top
// banner over the main menu, and the interstitial that the level choice
// offers, covering the game as it loads.
#include <gtest/gtest.h>

#include <string>

#include "WindowRun.h"
#include "support/Testing.h"

using namespace window_test;

namespace {

class AdScreenshots : public WindowTest {};

constexpr Picture::Rgb kGold{255, 209, 64};
constexpr Picture::Rgb kCard{31, 46, 82};

TEST_F(AdScreenshots, TheMainMenuCarriesTheTopBanner) {
  const GameRun run = Screenshot("--scene Splash --seed 1 --frames 400", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Picture& p = run.picture;
  // A 320 x 50 gold banner at the top centre (x 480..800, y 0..50) with dark words.
  EXPECT_GT(Share(p, kGold, 0.38f, 0.005f, 0.62f, 0.065f), 0.6f) << "the banner";
  EXPECT_LT(Share(p, kGold, 0.38f, 0.005f, 0.62f, 0.065f), 0.97f) << "with its words";
  EXPECT_LT(Share(p, kGold, 0.2f, 0.005f, 0.36f, 0.065f), 0.01f) << "and nothing of it beside";
  EXPECT_GT(Share(p, kGold, 0.35f, 0.09f, 0.65f, 0.19f), 0.2f) << "the menu's title is still clear";
}

TEST_F(AdScreenshots, TheInterstitialCoversTheGameWithItsCardAndCloseButton) {
  const GameRun run = Screenshot("--scene Splash --autoplay --seed 1 --frames 720", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_NE(run.output.find("House ad: interstitial shown"), std::string::npos) << run.output;
  const Picture& p = run.picture;
  // The 760 x 440 card in the middle, its gold title and green button.
  EXPECT_LT(p.DifferentFrom(kCard, 0.21f, 0.3f, 0.3f, 0.45f, 30), 0.02f) << "the card";
  EXPECT_GT(Share(p, kGold, 0.33f, 0.32f, 0.67f, 0.42f), 0.2f) << "the gold title";
  const Picture::Rgb button = p.Mean(0.41f, 0.62f, 0.43f, 0.69f);
  EXPECT_GT(button.g, button.r + 60) << "the green more-games button";
  // The close button in the top-right corner.
  const Picture::Rgb close = p.Mean(0.945f, 0.025f, 0.955f, 0.04f);
  EXPECT_GT(close.r, 60);
  EXPECT_LT(std::abs(close.r - close.b) + std::abs(close.g - close.b), 50) << "a grey button";
  // Around the card the game lies dimmed under the shade.
  const Picture::Rgb around = p.Mean(0.02f, 0.4f, 0.15f, 0.6f);
  EXPECT_LT(around.r + around.g + around.b, 150) << "the shade";
}

}  // namespace
