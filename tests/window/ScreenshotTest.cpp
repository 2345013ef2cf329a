// The game in a window, looked at as a player would: screenshots of the
// shipped scenes checked region by region.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "WindowRun.h"
#include "support/Testing.h"

using namespace window_test;

namespace {

class Screenshots : public WindowTest {};

}  // namespace

TEST_F(Screenshots, TheProvingGroundShowsSkyAboveGroundAndThePlayerNearTheCentre) {
  const GameRun run = Screenshot("--scene 'Proving Ground' --seed 1 --frames 30", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.picture.width, 1280);
  ASSERT_EQ(run.picture.height, 720);
  const Picture& p = run.picture;
  const Picture::Rgb sky = p.Mean(0, 0, 1, 0.1f);
  EXPECT_GT(sky.b, sky.r + 40) << "the top of the picture is sky blue";
  EXPECT_GT(sky.b, 150);
  const Picture::Rgb ground = p.Mean(0, 0.85f, 1, 1);
  EXPECT_GT(ground.g, ground.r + 30) << "grass fills the bottom";
  EXPECT_GT(ground.g, ground.b + 30);
  // The player stands in the middle of the view, in front of the grass.
  EXPECT_GT(p.DifferentFrom(ground, 0.45f, 0.5f, 0.55f, 0.68f), 0.15f);
  EXPECT_LT(p.DifferentFrom(ground, 0.25f, 0.65f, 0.35f, 0.75f), 0.05f) << "plain grass beside the player";
}

namespace {

// Where the player's blue figure is: the mean of its pixels, in fractions of
// the picture; y < 0 when none shows.
struct Spot {
  float x = -1, y = -1;
  long pixels = 0;
};
Spot BlueFigure(const Picture& p) {
  Spot s;
  double sx = 0, sy = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Picture::Rgb c = p.At(x, y);
      // The figure's blue is deeper than the sky's and the buttons'.
      if (c.b > 100 && c.r * 100 < c.b * 35 && c.g * 100 < c.b * 48) {
        sx += x, sy += y;
        ++s.pixels;
      }
    }
  if (s.pixels) {
    s.x = static_cast<float>(sx / static_cast<double>(s.pixels)) / static_cast<float>(p.width);
    s.y = static_cast<float>(sy / static_cast<double>(s.pixels)) / static_cast<float>(p.height);
  }
  return s;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

TEST_F(Screenshots, AScriptedWalkMovesTheFigureUpTheScreenAwayFromTheCamera) {
  const GameRun still = Screenshot("--scene 'Proving Ground' --seed 1 --frames 150", dir.Path());
  WriteFile(dir.Path() + "/walk.json", R"([{"frames": 150, "axes": {"Vertical": 1}}])");
  const GameRun walked =
      Screenshot("--scene 'Proving Ground' --seed 1 --frames 150 --input '" + dir.Path() + "/walk.json'", dir.Path());
  ASSERT_EQ(still.exitCode, 0) << still.output;
  ASSERT_EQ(walked.exitCode, 0) << walked.output;
  const Spot before = BlueFigure(still.picture), after = BlueFigure(walked.picture);
  ASSERT_GT(before.pixels, 500);
  ASSERT_GT(after.pixels, 100);
  EXPECT_LT(after.y, before.y - 0.05f) << "the figure walked away, up the screen";
  EXPECT_LT(after.pixels, before.pixels) << "and looks smaller";
  EXPECT_NEAR(after.x, 0.5f, 0.05f) << "straight ahead";
}

// The missions of the shipped story end through the player's doing; this one,
// in a copy of the shipped content, has mission 0 show a short brief and
// complete on a timer, so the HUD and the complete panel are seen as drawn.
TEST_F(Screenshots, GamePlayDrawsTheHudWithTheMissionBriefAndThenTheCompletePanel) {
  testing_support::TempDir content;
  std::filesystem::copy(ZUMBREL_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
  {
    const std::string file = content.Path() + "/scenes/Game Play.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    for (auto& group : scene["objects"])
      if (group["name"] == "Missions")
        for (auto& mission : group["children"])
          if (mission["name"] == "Mission 0")
            mission["components"][0]["fields"]["OnInit"] = nlohmann::json::parse(R"([
              { "target": "@/Managers#ManagerRefrences", "call": "Brief", "arg": "Walk to the market square" },
              { "target": "@/Missions/Mission 0#Activity", "call": "ActivityComplete", "arg": 4.0 } ])");
    std::ofstream(file) << scene.dump(1);
    std::ofstream(dir.Path() + "/prefs.json") << R"({"Activity": 0})";
  }
  const std::string game = "--scene 'Game Play' --seed 1 --content '" + content.Path() + "'";
  const GameRun playing = Screenshot(game + " --frames 150", dir.Path());
  ASSERT_EQ(playing.exitCode, 0) << playing.output;
  const Picture& p = playing.picture;
  // The brief's words, white on the dark panel at the top.
  const Picture::Rgb white{255, 255, 255};
  const float lettering = 1.0f - p.DifferentFrom(white, 0.25f, 0.02f, 0.47f, 0.06f, 90);
  EXPECT_GT(lettering, 0.08f) << "brief text drawn";
  const float panelRight = 1.0f - p.DifferentFrom(white, 0.5f, 0.02f, 0.74f, 0.06f, 90);
  EXPECT_LT(panelRight, 0.01f) << "no text at the panel's right";
  // The Jump button at the bottom right: its label on a blue square.
  const Picture::Rgb jump = p.Mean(0.87f, 0.77f, 0.94f, 0.9f);
  EXPECT_GT(jump.b, jump.r + 60);
  // Its picture is the rounded button sprite: the square's corners show the street behind.
  for (const auto& [x, y] : {std::pair{1107, 547}, std::pair{1213, 547}, std::pair{1107, 653}, std::pair{1213, 653}}) {
    const Picture::Rgb corner = p.At(x, y);
    EXPECT_FALSE(corner.b > corner.r + 60 && corner.b > corner.g + 30) << "corner " << x << "," << y;
  }
  EXPECT_GT(BlueFigure(p).pixels, 500);
  EXPECT_NEAR(BlueFigure(p).x, 0.5f, 0.06f) << "the player in the middle";
  // Over the shoulder: the figure in the lower middle, the sky above the town.
  EXPECT_GT(BlueFigure(p).y, 0.5f);
  EXPECT_LT(BlueFigure(p).y, 0.75f);
  const Picture::Rgb sky{110, 160, 225};
  EXPECT_GT(1.0f - p.DifferentFrom(sky, 0, 0, 1, 0.35f, 80), 0.03f) << "sky seen between the buildings";
  EXPECT_LT(1.0f - p.DifferentFrom(sky, 0, 0.6f, 1, 1, 80), 0.01f) << "and none below";

  // The mission completes; its panel then covers the middle.
  const GameRun done = Screenshot(game + " --frames 600", dir.Path());
  ASSERT_EQ(done.exitCode, 0) << done.output;
  EXPECT_NE(done.output.find("Mission 0 Activity Completed"), std::string::npos) << done.output;
  const Picture::Rgb panel = done.picture.Mean(0.3f, 0.6f, 0.4f, 0.72f);
  EXPECT_LT(panel.r + panel.g + panel.b, 150) << "the dark complete panel";
  const float title = 1.0f - done.picture.DifferentFrom(white, 0.39f, 0.25f, 0.61f, 0.3f, 90);
  EXPECT_GT(title, 0.08f) << "\"Mission complete\" written on it";
  const Picture::Rgb next = done.picture.Mean(0.42f, 0.62f, 0.46f, 0.7f);
  EXPECT_GT(next.b, next.r + 60) << "the blue Next button below it";
}

TEST_F(Screenshots, TheYardsChaseShowsTheThiefCarsHealthBarDownByARam) {
  // Full throttle down the lane into the back of the thief car, then brakes.
  WriteFile(dir.Path() + "/ram.json",
            R"([{"frames": 60}, {"frames": 260, "axes": {"Vertical": 1}}, {"frames": 40, "axes": {"Vertical": -1}}])");
  const GameRun run = Screenshot(
      "--scene 'Toolkit Yard' --seed 1 --frames 360 --input '" + dir.Path() + "/ram.json'", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Picture& p = run.picture;
  // The bar at the top middle, 408 pixels of red when full: three quarters left.
  const Picture::Rgb kept = p.Mean(0.35f, 0.185f, 0.57f, 0.205f);
  EXPECT_GT(kept.r, kept.g + 100) << "red where health is left";
  EXPECT_GT(kept.r, kept.b + 100);
  const Picture::Rgb lost = p.Mean(0.6f, 0.185f, 0.65f, 0.205f);
  EXPECT_LT(lost.r + lost.g + lost.b, 150) << "dark where the ram took a quarter";
  const Picture::Rgb white{255, 255, 255};
  EXPECT_GT(1.0f - p.DifferentFrom(white, 0.28f, 0.17f, 0.33f, 0.215f, 90), 0.05f) << "\"Thief\" beside it";
  // The yellow thief car ahead of the red player car, in the middle of the view.
  long yellow = 0;
  for (int y = p.height * 2 / 5; y < p.height * 3 / 5; ++y)
    for (int x = p.width * 2 / 5; x < p.width * 3 / 5; ++x) {
      const Picture::Rgb c = p.At(x, y);
      if (c.r > 180 && c.g > 160 && c.b < 90) ++yellow;
    }
  EXPECT_GT(yellow, 200);
}

TEST_F(Screenshots, AWindowResizedToOnePixelAndBackDrawsTheSameScene) {
  const GameRun plain = Screenshot("--scene 'Proving Ground' --seed 1 --frames 40", dir.Path());
  const GameRun tiny = Screenshot("--scene 'Proving Ground' --seed 1 --frames 20 --resize 10:1x1", dir.Path());
  const GameRun back =
      Screenshot("--scene 'Proving Ground' --seed 1 --frames 40 --resize 10:1x1 --resize 20:1280x720", dir.Path());
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  ASSERT_EQ(tiny.exitCode, 0) << tiny.output;
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_EQ(tiny.picture.width, 1);
  EXPECT_EQ(tiny.picture.height, 1);
  ASSERT_EQ(back.picture.width, 1280);
  ASSERT_EQ(back.picture.height, 720);
  // Same frames of the same run: the same picture, to rounding.
  EXPECT_LT(back.picture.DifferentFrom(plain.picture.Mean(0, 0, 1, 0.1f), 0, 0, 1, 0.1f, 30), 0.01f);
  const Spot a = BlueFigure(plain.picture), b = BlueFigure(back.picture);
  EXPECT_NEAR(a.x, b.x, 0.002f);
  EXPECT_NEAR(a.y, b.y, 0.002f);
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST(WindowFailures, WithoutADisplayTheGameSaysSoAndExitsWithTwo) {
  testing_support::TempDir dir;
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" ZUMBREL_EXECUTABLE
                              "' --scene 'Proving Ground' --data-dir '" + dir.Path() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(output.find("zumbrel: no display; use --headless"), std::string::npos) << output;
}
