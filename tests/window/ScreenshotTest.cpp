// The game in a window, looked at as a player would: screenshots of the
// shipped scenes checked region by region.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "WindowRun.h"
#include "support/Testing.h"

using namespace window_test;

namespace {

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no X display (scripts/test runs these under xvfb-run)";
  }
  testing_support::TempDir dir;
};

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
