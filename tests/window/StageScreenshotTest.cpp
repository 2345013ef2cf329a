// The "Stage" showcase in a window: the opening fade covers the whole
// picture, HUD included; during the cutscene the view is the timeline's
// over-the-shoulder shot with the skip button and without the controls;
// during the conversation Mira's camera frames her above the dialogue box
// with her name and her typed sentence.
#include <gtest/gtest.h>

#include "WindowRun.h"
#include "support/Testing.h"

using namespace window_test;

namespace {

class StageScreenshots : public WindowTest {};

// Fraction of the rectangle's pixels that `match` accepts.
template <class Match>
float Share(const Picture& p, float x0, float y0, float x1, float y1, Match match) {
  long hits = 0, all = 0;
  for (int y = static_cast<int>(y0 * static_cast<float>(p.height)); y < static_cast<int>(y1 * static_cast<float>(p.height)); ++y)
    for (int x = static_cast<int>(x0 * static_cast<float>(p.width)); x < static_cast<int>(x1 * static_cast<float>(p.width)); ++x) {
      ++all;
      hits += match(p.At(x, y)) ? 1 : 0;
    }
  return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

TEST_F(StageScreenshots, TheOpeningFadeCoversEverything) {
  const GameRun run = Screenshot("--scene Stage --seed 1 --frames 30", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Picture::Rgb all = run.picture.Mean(0, 0, 1, 1);
  EXPECT_LT(all.r + all.g + all.b, 6) << "black from edge to edge";
}

TEST_F(StageScreenshots, TheCutsceneFilmsOverThePlayersShoulderWithTheSkipButton) {
  const GameRun run = Screenshot("--scene Stage --seed 1 --frames 420", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Picture& p = run.picture;
  // The player's blue back fills the lower right, Mira's green shirt is left of the middle.
  EXPECT_GT(Share(p, 0.6f, 0.7f, 0.8f, 0.95f, [](Picture::Rgb c) { return c.b > 150 && c.r < 90 && c.g < 110; }), 0.5f);
  EXPECT_GT(Share(p, 0.45f, 0.5f, 0.55f, 0.65f, [](Picture::Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }), 0.2f);
  // The skip button: dark, with light lettering, at the top in the middle.
  const Picture::Rgb skip = p.Mean(0.44f, 0.035f, 0.56f, 0.1f);
  EXPECT_LT(skip.r + skip.g + skip.b, 3 * 110);
  EXPECT_GT(Share(p, 0.44f, 0.035f, 0.56f, 0.1f, [](Picture::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0.03f);
  // The touch buttons are faded out: no button blue at the bottom right.
  EXPECT_LT(Share(p, 0.88f, 0.78f, 0.96f, 0.9f, [](Picture::Rgb c) { return c.b > 140 && c.r < 60 && c.g < 110 && c.g > 60; }), 0.05f);
}

TEST_F(StageScreenshots, TheConversationShowsTheSpeakerAboveTheBoxWithHerNameAndTheTypedText) {
  const GameRun run = Screenshot("--scene Stage --seed 1 --frames 800", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Picture& p = run.picture;
  // Mira's green shirt fills the middle above the box.
  EXPECT_GT(Share(p, 0.45f, 0.5f, 0.55f, 0.65f, [](Picture::Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }), 0.6f);
  // The box: dark across the lower part, the name in yellow at its top left, the sentence in white below it.
  EXPECT_GT(Share(p, 0.12f, 0.84f, 0.75f, 0.94f, [](Picture::Rgb c) { return c.r + c.g + c.b < 150; }), 0.9f);
  EXPECT_GT(Share(p, 0.13f, 0.72f, 0.18f, 0.76f, [](Picture::Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }), 0.05f);
  EXPECT_GT(Share(p, 0.13f, 0.78f, 0.72f, 0.82f, [](Picture::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0.05f);
  // The sentence is typed to its end, past the middle of the box.
  EXPECT_GT(Share(p, 0.6f, 0.78f, 0.72f, 0.82f, [](Picture::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0.03f);
  // No skip button outside the cutscene.
  EXPECT_LT(Share(p, 0.44f, 0.035f, 0.56f, 0.1f, [](Picture::Rgb c) { return c.r + c.g + c.b < 150; }), 0.3f);
}

}  // namespace
