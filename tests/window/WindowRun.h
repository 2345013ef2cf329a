// Runs the game's executable in a window (under the test run's X display)
// and reads back the screenshot it saved.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/Testing.h"

namespace window_test {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // top row first
  struct Rgb {
    int r, g, b;
  };
  Rgb At(int x, int y) const;
  // The mean colour of a rectangle given in fractions of the picture.
  Rgb Mean(float x0, float y0, float x1, float y1) const;
  // Fraction of pixels in the rectangle whose colour is farther than
  // `threshold` (sum of channel differences) from `reference`.
  float DifferentFrom(Rgb reference, float x0, float y0, float x1, float y1, int threshold = 60) const;
};

struct GameRun {
  int exitCode = -1;
  std::string output;  // standard output and error
  Picture picture;
};

// zumbrel ARGS --screenshot <temp>.png --data-dir <temp>: the exit code, what
// it printed, and the picture when one was written.
GameRun Screenshot(const std::string& args, const std::string& dataDir);
bool HasDisplay();

// Fraction of the rectangle's pixels near `colour` (the screenshot tests' test
// for drawn text and panels).
inline float Share(const Picture& p, Picture::Rgb colour, float x0, float y0, float x1, float y1) {
  return 1.0f - p.DifferentFrom(colour, x0, y0, x1, y1, 90);
}

// A test of the game in a window: skipped without a display, with a data
// folder of its own.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no X display (scripts/test runs these under xvfb-run)";
  }
  testing_support::TempDir dir;
};

}  // namespace window_test
