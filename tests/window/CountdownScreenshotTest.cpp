// The toolkit's countdown in a window: the label on the HUD canvas shows the
// seconds left, a different number as they pass, and is gone once the delay
// has fired.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "WindowRun.h"
#include "support/Testing.h"

using namespace window_test;

namespace {

// Writes a one-label scene into a temporary content folder, runs the game on it for three
// different lengths, and judges the label by the white pixels in the middle of each picture. The
// scene starts a 3 second delay by itself through OnStartEvent, so no input is needed. The label
// begins inactive and empty, so a number on screen comes from the running delay.
const char* kScene = R"({ "scene": "Countdown", "objects": [
  { "name": "Camera", "position": [0, 2, -6], "components": [ { "type": "Camera" } ] },
  { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Timer", "active": false, "components": [
          { "type": "UiRect", "fields": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                           "anchoredPosition": [0, 0], "size": [400, 300] } },
          { "type": "RichText", "fields": { "text": "", "fontSize": 200, "alignment": "MiddleCenter" } } ] } ] },
  { "name": "Delay", "components": [
      { "type": "DelayTriggerEvent", "fields": { "TimerText": "@/HUD/Timer#RichText" } },
      { "type": "EventTriggers", "fields": { "OnStartEvent": [
          { "target": "@/Delay#DelayTriggerEvent", "call": "TriggerEvent", "arg": 3 } ] } } ] } ] })";

class CountdownScreenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no X display (scripts/test runs these under xvfb-run)";
    // Must come before the scene is written: an ofstream does not create missing folders and fails
    // without a word.
    std::filesystem::create_directories(content.Path() + "/scenes");
    std::filesystem::copy_file(std::string(ZUMBREL_CONTENT_DIR) + "/settings.json", content.Path() + "/settings.json");
    std::ofstream(content.Path() + "/scenes/Countdown.json") << kScene;
  }
  GameRun At(int frames) {
    // A new data folder for each run keeps anything one run saves from reaching the next.
    testing_support::TempDir data;
    return Screenshot("--content '" + content.Path() + "' --scene Countdown --seed 1 --frames " + std::to_string(frames),
                      data.Path());
  }
  testing_support::TempDir content;
};

constexpr Picture::Rgb kWhite{255, 255, 255};

float WhiteInTheMiddle(const Picture& p) { return 1.0f - p.DifferentFrom(kWhite, 0.4f, 0.35f, 0.6f, 0.65f, 90); }

// Pixels of the middle that differ between two pictures of one size.
float Changed(const Picture& a, const Picture& b) {
  int changed = 0, all = 0;
  // Both pictures are read with a's bounds, so b must be as large. At 1280 x 720 this covers rows
  // 252 to 467 and columns 512 to 767.
  for (int y = a.height * 35 / 100; y < a.height * 65 / 100; ++y)
    for (int x = a.width * 4 / 10; x < a.width * 6 / 10; ++x) {
      const Picture::Rgb p = a.At(x, y), q = b.At(x, y);
      changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 90;
      ++all;
    }
  // A picture too small to have a middle, such as 1 x 1, counts as unchanged instead of dividing
  // by zero.
  return all ? static_cast<float>(changed) / static_cast<float>(all) : 0;
}

TEST_F(CountdownScreenshots, TheLabelShowsTheSecondsLeftAndIsGoneOnceTheDelayFires) {
  const GameRun three = At(20);   // a third of a second in: "3"
  // 130 frames are 2.17 s, which leaves 0.83 s, shown rounded up as 1; 200 frames are 3.33 s, past
  // the 3 s delay.
  const GameRun one = At(130);    // past two seconds: "1"
  const GameRun over = At(200);   // the delay has fired
  // Checked first, because a failed run with an empty picture could pass for a label that is gone.
  for (const GameRun* run : {&three, &one, &over}) ASSERT_EQ(run->exitCode, 0) << run->output;
  EXPECT_GT(WhiteInTheMiddle(three.picture), 0.02f) << "the 3 in white";
  EXPECT_GT(WhiteInTheMiddle(one.picture), 0.01f) << "the 1 in white";
  EXPECT_GT(Changed(three.picture, one.picture), 0.01f) << "another number";
  EXPECT_LT(WhiteInTheMiddle(over.picture), 0.001f) << "no label left";
}

}  // namespace
