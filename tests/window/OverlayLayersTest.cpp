// What the window draws over the game when asked: the touch controls with
// --touch, and the debug-draw layers. Each is a picture of the same frames
// with and without it, compared region by region.
#include <gtest/gtest.h>

#include <cstdlib>

#include "WindowRun.h"
#include "support/Testing.h"

using namespace window_test;

namespace {

class OverLayers : public WindowTest {};

// Fraction of the rectangle (fractions of the pictures) where two pictures
// of the same size differ by more than `threshold` (sum of channels).
float Changed(const Picture& a, const Picture& b, float x0, float y0, float x1, float y1, int threshold = 60) {
  long differ = 0, n = 0;
  for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y)
    for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x) {
      const Picture::Rgb p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > threshold) ++differ;
      ++n;
    }
  return n ? static_cast<float>(differ) / static_cast<float>(n) : 0.0f;
}

}  // namespace

TEST_F(OverLayers, WithTouchTheJoystickTheLookPadAndTheJumpAndRunButtonsAreDrawn) {
  const GameRun plain = Screenshot("--scene 'Proving Ground' --seed 1 --frames 20", dir.Path());
  const GameRun touch = Screenshot("--scene 'Proving Ground' --seed 1 --frames 20 --touch", dir.Path());
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  ASSERT_EQ(touch.exitCode, 0) << touch.output;
  const Picture &a = plain.picture, &b = touch.picture;
  ASSERT_EQ(a.width, b.width);
  // The joystick rests at the lower left: its light knob in a shaded ring.
  EXPECT_GT(Changed(a, b, 0.1f, 0.74f, 0.15f, 0.82f), 0.9f) << "the knob";
  EXPECT_GT(Changed(a, b, 0.04f, 0.7f, 0.2f, 0.9f, 20), 0.5f) << "the ring around it";
  const Picture::Rgb knob = b.Mean(0.11f, 0.75f, 0.14f, 0.81f);
  EXPECT_GT(knob.r + knob.g + knob.b, 520) << "the knob is near white";
  // Jump and Run at the lower right, blue.
  for (const auto& [x, y] : {std::pair{1160.0f / 1280, 600.0f / 720}, std::pair{1030.0f / 1280, 630.0f / 720}}) {
    const Picture::Rgb button = b.Mean(x - 0.02f, y - 0.03f, x + 0.02f, y + 0.03f);
    EXPECT_GT(button.b, button.r + 50) << x << "," << y;
    EXPECT_GT(Changed(a, b, x - 0.02f, y - 0.03f, x + 0.02f, y + 0.03f), 0.9f) << x << "," << y;
  }
  // The look pad's arrows and label in the middle of the right part.
  EXPECT_GT(Changed(a, b, 0.58f, 0.55f, 0.66f, 0.64f, 30), 0.05f) << "the look pad's label";
  // Nothing else changes: the sky and the middle of the scene are the same.
  EXPECT_LT(Changed(a, b, 0, 0, 1, 0.2f), 0.001f);
  EXPECT_LT(Changed(a, b, 0.2f, 0.3f, 0.45f, 0.5f), 0.001f);
}

TEST_F(OverLayers, TheNavigationLayerDrawsTheMeshOverTheGroundAndNothingInTheSky) {
  const GameRun plain = Screenshot("--scene 'Proving Ground' --seed 1 --frames 20", dir.Path());
  const GameRun mesh = Screenshot("--scene 'Proving Ground' --seed 1 --frames 20 --debug-draw navigation", dir.Path());
  ASSERT_EQ(mesh.exitCode, 0) << mesh.output;
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  // Cyan lines over the grass: pixels the grass never has.
  auto cyan = [](const Picture& p) {
    long n = 0;
    for (int y = p.height / 2; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const Picture::Rgb c = p.At(x, y);
        if (c.b > 200 && c.g > 150 && c.r < 120) ++n;
      }
    return n;
  };
  EXPECT_EQ(cyan(plain.picture), 0);
  EXPECT_GT(cyan(mesh.picture), 2000) << "the mesh's edges cross the ground";
  EXPECT_LT(Changed(plain.picture, mesh.picture, 0, 0, 1, 0.25f), 0.001f) << "the sky is untouched";
}
