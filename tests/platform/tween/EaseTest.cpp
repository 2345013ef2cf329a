// Easing curves at the times whose values are known by hand.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

// Checks Evaluate in two ways: a loop over kEaseNames holds every listed curve to its end points,
// so a curve added to that list is covered at once, and a table pins single curves at points
// between. The table takes exact values where the formula gives them and compares within 1e-5.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const EaseName& e : kEaseNames) {
    EXPECT_NEAR(Evaluate(e.ease, 0), 0, 1e-6f) << e.name;
    EXPECT_NEAR(Evaluate(e.ease, 1), 1, 1e-6f) << e.name;
    // Outside 0..1 the progress is clamped first.
    EXPECT_NEAR(Evaluate(e.ease, -0.5f), 0, 1e-6f) << e.name;
    EXPECT_NEAR(Evaluate(e.ease, 1.5f), 1, 1e-6f) << e.name;
  }
}

struct Point {
  Ease ease;
  float t;
  float value;
};

// GoogleTest finds this by argument lookup, so it has to stay in Point's namespace; failures then
// show a curve's name instead of raw bytes.
void PrintTo(const Point& p, std::ostream* os) {
  for (const EaseName& e : kEaseNames)
    if (e.ease == p.ease) *os << e.name << " at " << p.t;
}

class EaseAt : public ::testing::TestWithParam<Point> {};

TEST_P(EaseAt, KnownValue) {
  const Point& p = GetParam();
  EXPECT_NEAR(Evaluate(p.ease, p.t), p.value, 1e-5f);
}

// InOut curves are sampled off centre because the middle is 0.5 for each of them: InOutQuad at
// 0.25 gives 2 * 0.25 * 0.25 = 0.125. In and Out mirror each other, so InBounce at 0.5 is 1 -
// 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseAt,
    ::testing::Values(Point{Ease::Linear, 0.3f, 0.3f}, Point{Ease::InQuad, 0.5f, 0.25f},
                      Point{Ease::OutQuad, 0.5f, 0.75f}, Point{Ease::InOutQuad, 0.25f, 0.125f},
                      Point{Ease::InOutQuad, 0.75f, 0.875f}, Point{Ease::InCubic, 0.5f, 0.125f},
                      Point{Ease::OutCubic, 0.5f, 0.875f}, Point{Ease::InOutCubic, 0.25f, 0.0625f},
                      Point{Ease::InQuart, 0.5f, 0.0625f}, Point{Ease::OutQuint, 0.5f, 0.96875f},
                      Point{Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)}, Point{Ease::OutSine, 0.5f, std::sqrt(0.5f)},
                      Point{Ease::InOutSine, 0.5f, 0.5f}, Point{Ease::InExpo, 0.5f, 0.03125f},
                      Point{Ease::OutExpo, 0.5f, 0.96875f}, Point{Ease::InOutExpo, 0.25f, 0.015625f},
                      Point{Ease::InCirc, 0.6f, 0.2f}, Point{Ease::OutCirc, 0.4f, 0.8f},
                      // Back overshoots by about 10% on its way.
                      Point{Ease::OutBack, 0.6f, 1.0993539f}, Point{Ease::InBack, 0.4f, -0.0993539f},
                      Point{Ease::InOutBack, 0.5f, 0.5f}, Point{Ease::OutElastic, 0.5f, 1.015625f},
                      Point{Ease::InElastic, 0.5f, -0.015625f}, Point{Ease::OutBounce, 1 / 2.75f, 1},
                      Point{Ease::OutBounce, 0.5f, 0.765625f}, Point{Ease::InBounce, 0.5f, 0.234375f},
                      Point{Ease::InOutBounce, 0.5f, 0.5f}));

}  // namespace
