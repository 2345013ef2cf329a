// The front end's screens in a window, checked region by region: the main
// menu's title and buttons, the level selector's card, its lock and its page
// indicators, and the settings screen opened by keys, with the focus drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "WindowRun.h"
#include "support/Testing.h"

using namespace window_test;

namespace {

class FrontEndScreenshots : public WindowTest {};

constexpr Picture::Rgb kTitleYellow{255, 209, 64};
constexpr Picture::Rgb kWhite{255, 255, 255};

TEST_F(FrontEndScreenshots, TheMainMenuShowsItsTitleAndItsButtons) {
  const GameRun run = Screenshot("--scene 'Main Menu' --seed 1 --frames 10", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Picture& p = run.picture;
  EXPECT_GT(Share(p, kTitleYellow, 0.35f, 0.09f, 0.65f, 0.19f), 0.2f) << "the yellow title";
  EXPECT_LT(Share(p, kTitleYellow, 0.05f, 0.09f, 0.3f, 0.19f), 0.01f) << "nothing beside it";
  const Picture::Rgb play = p.Mean(0.37f, 0.31f, 0.4f, 0.43f);
  EXPECT_GT(play.g, play.r + 80) << "the green play button";
  EXPECT_GT(Share(p, kWhite, 0.45f, 0.33f, 0.55f, 0.41f), 0.08f) << "with its label";
  for (float x : {0.23f, 0.53f}) {
    const Picture::Rgb rate = p.Mean(x, 0.51f, x + 0.03f, 0.6f);
    EXPECT_GT(rate.b, rate.r + 80) << "blue buttons in the row at " << x;
  }
  const Picture::Rgb quit = p.Mean(0.53f, 0.64f, 0.56f, 0.72f);
  EXPECT_GT(quit.r, quit.b + 60) << "the red quit button";
  EXPECT_GT(Share(p, kWhite, 0.44f, 0.78f, 0.56f, 0.82f), 0.05f) << "the privacy policy's label";
}

TEST_F(FrontEndScreenshots, TheLevelSelectorShowsTheFirstCardOpenOrLockedWithItsIndicators) {
  const GameRun open = Screenshot("--scene 'Level Selection' --seed 1 --frames 10", dir.Path());
  ASSERT_EQ(open.exitCode, 0) << open.output;
  const Picture& p = open.picture;
  EXPECT_GT(Share(p, kTitleYellow, 0.35f, 0.05f, 0.65f, 0.1f), 0.15f) << "the title";
  const Picture::Rgb emblem = p.Mean(0.425f, 0.33f, 0.435f, 0.55f);
  EXPECT_GT(emblem.r, emblem.b + 100) << "the first mission's orange emblem";
  EXPECT_GT(Share(p, kWhite, 0.42f, 0.63f, 0.58f, 0.69f), 0.05f) << "the mission's name";
  EXPECT_GT(p.Mean(0.367f, 0.89f, 0.38f, 0.915f).g, 240) << "the first indicator is white";
  EXPECT_LT(p.Mean(0.395f, 0.89f, 0.41f, 0.915f).g, 120) << "the second is not";
  const Picture::Rgb left = p.Mean(0.2f, 0.42f, 0.27f, 0.58f), right = p.Mean(0.73f, 0.42f, 0.8f, 0.58f);
  EXPECT_GT(right.b, left.b + 40) << "paging left is dimmed on the first card";
  EXPECT_LT(Share(p, kWhite, 0.42f, 0.7f, 0.58f, 0.76f), 0.01f) << "no LOCKED label";

  // With no card unlocked (a stored level below zero) the first card shows its padlock.
  { std::ofstream(dir.Path() + "/prefs.json") << R"({"UnlockLevel": -1})"; }
  const GameRun locked = Screenshot("--scene 'Level Selection' --seed 1 --frames 10", dir.Path());
  ASSERT_EQ(locked.exitCode, 0) << locked.output;
  const Picture::Rgb body = locked.picture.Mean(0.455f, 0.44f, 0.48f, 0.56f);
  EXPECT_GT(body.g, 150) << "the gold padlock over the emblem";
  EXPECT_LT(body.b, 90);
  EXPECT_GT(Share(locked.picture, kWhite, 0.42f, 0.7f, 0.58f, 0.76f), 0.05f) << "the LOCKED label";
  EXPECT_LT(locked.picture.Mean(0.425f, 0.33f, 0.435f, 0.55f).r, emblem.r - 80) << "the card dimmed";
}

TEST_F(FrontEndScreenshots, TheSettingsScreenOpenedByKeysShowsItsRowsAndTheFocus) {
  // Down shows the focus on play, down twice more reaches settings, Enter
  // opens it, one more down moves from master to music volume.
  const std::string script = dir.Path() + "/open-settings.json";
  {
    std::ofstream(script) << R"([{"frames": 5}, {"axes": {"Vertical": -1}}, {"frames": 3}, {"axes": {"Vertical": -1}},
      {"frames": 3}, {"axes": {"Vertical": -1}}, {"frames": 3}, {"buttons": ["Submit"]}, {"frames": 3},
      {"axes": {"Vertical": -1}}, {"frames": 10}])";
  }
  const GameRun run = Screenshot("--scene 'Main Menu' --seed 1 --frames 32 --input '" + script + "'", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Picture& p = run.picture;
  // The title stands at the left, clear of the main menu's top banner.
  EXPECT_GT(Share(p, kTitleYellow, 0.023f, 0.035f, 0.2f, 0.08f), 0.15f) << "the title";
  EXPECT_LT(Share(p, kTitleYellow, 0.375f, 0.0f, 0.625f, 0.07f), 0.01f) << "nothing of it where the banner lies";
  const Picture::Rgb play = p.Mean(0.47f, 0.33f, 0.52f, 0.43f);
  EXPECT_LT(play.g, 40) << "the menu's play button is covered";
  const Picture::Rgb master = p.Mean(0.24f, 0.21f, 0.4f, 0.23f);
  EXPECT_GT(master.g, master.r + 80) << "the master volume bar, full";
  const Picture::Rgb look = p.Mean(0.3f, 0.42f, 0.4f, 0.435f);
  EXPECT_LT(look.g, 60) << "look sensitivity 1 of up to 4.2 leaves most of its bar empty";
  EXPECT_GT(p.Mean(0.237f, 0.48f, 0.26f, 0.51f).g, 220) << "the invert Y box, unticked and white";
  const Picture::Rgb vsync = p.Mean(0.243f, 0.695f, 0.253f, 0.71f);
  EXPECT_GT(vsync.g, vsync.r + 60) << "vsync ticked";
  const Picture::Rgb key = p.Mean(0.71f, 0.465f, 0.84f, 0.515f);
  EXPECT_GT(key.b, key.r + 20) << "the jump key's button";
  EXPECT_GT(Share(p, kWhite, 0.74f, 0.47f, 0.8f, 0.505f), 0.04f) << "with its key's name";
  // The focus: a yellow frame just above and below the music volume bar, none around master volume.
  const Picture::Rgb above = p.Mean(0.25f, 0.2694f, 0.39f, 0.2722f);
  EXPECT_GT(above.r, 170) << "the focus frame's top edge";
  EXPECT_GT(above.g, 140);
  EXPECT_LT(above.b, 120);
  EXPECT_LT(Share(p, kTitleYellow, 0.25f, 0.195f, 0.39f, 0.2f), 0.05f) << "no frame around master volume";
  const Picture::Rgb back = p.Mean(0.55f, 0.885f, 0.7f, 0.95f);
  EXPECT_GT(back.b, back.r + 80) << "the blue back button";
  const Picture::Rgb reset = p.Mean(0.27f, 0.885f, 0.48f, 0.95f);
  EXPECT_GT(reset.r, reset.b + 40) << "the reset button";
}

}  // namespace
