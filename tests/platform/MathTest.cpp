// The numeric conventions the game relies on.
#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/math/Text.h"

using namespace platform;

namespace {

// Each axis is checked on its own, so a failure shows which one is off. The tolerance is absolute:
// 1e-4 suits the small vectors here, while the angle check passes 1e-2 because its values run to
// hundreds of degrees.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, AxesAndEulerConventions) {
  // A positive turn about +y turns +z towards +x.
  ExpectNear(Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  // Pitch positive looks down (+z towards -y).
  ExpectNear(Euler(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
  // Roll first, then pitch, then yaw.
  const Quat q = Euler(30, 40, 50);
  // In a quaternion product the rightmost factor acts first, so this reads roll about z, then
  // pitch about x, then yaw about y. The probe (1, 2, 3) has three different components, so a
  // swapped order shows.
  const Quat composed = AngleAxis(40, {0, 1, 0}) * AngleAxis(30, {1, 0, 0}) * AngleAxis(50, {0, 0, 1});
  ExpectNear(q * Vec3(1, 2, 3), composed * Vec3(1, 2, 3));
  // Reading back gives each angle in [0, 360).
  const struct {
    // Negative and over-full angles wrap by 360: -10 reads back as 350, and 370 as 10.
    Vec3 in, out;
  } cases[] = {{{30, 40, 50}, {30, 40, 50}}, {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}}};
  for (const auto& c : cases) ExpectNear(EulerAngles(Euler(c.in)), c.out, 1e-2f);
}

TEST(Math, LookRotation) {
  ExpectNear(LookRotation({1, 0, 0}) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  ExpectNear(LookRotation({0, 0, 5}, {0, 1, 0}) * Vec3(0, 1, 0), Vec3(0, 1, 0));
  // A zero vector has no direction to face. For a unit quaternion, w = 1 means no rotation.
  const Quat zero = LookRotation({0, 0, 0});
  EXPECT_FLOAT_EQ(zero.w, 1.0f);
  ExpectNear(LookRotation({0, 1, 0}) * Vec3(0, 0, 1), Vec3(0, 1, 0));  // straight up still works
}

TEST(Math, ApproximatelyLerpMoveTowards) {
  // Near 1, float steps are about 1.2e-7, so this sum lands on the next float up and must still
  // count as equal.
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  // A fixed tolerance would call these equal; around zero the allowed gap has to shrink far below
  // 1e-30.
  EXPECT_FALSE(Approximately(0.0f, 1e-30f));
  // Lerp holds the factor 2 down to 1 and stops at 10; the unclamped form carries on to 0 + 10 * 2
  // = 20.
  EXPECT_FLOAT_EQ(Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, 2), 20);
  EXPECT_FLOAT_EQ(MoveTowards(0, 1, 5), 1);
  // The step is a distance, given as positive even when the target lies below.
  EXPECT_FLOAT_EQ(MoveTowards(0, -1, 0.25f), -0.25f);
}

TEST(Math, SmoothDampSettlesWithoutOvershoot) {
  float v = 0, x = 0;
  for (int i = 0; i < 600; ++i) {
    // The same v goes into each call, so it has to live outside the loop. 600 steps of 1/60 are
    // ten seconds, far beyond the 0.3 smoothing time.
    x = SmoothDamp(x, 1.0f, v, 0.3f, 1.0f / 60);
    EXPECT_LE(x, 1.0f);
  }
  EXPECT_NEAR(x, 1.0f, 1e-4f);
}

TEST(Text, F0RoundsHalvesAwayFromZeroAndDropsNegativeZero) {
  const struct {
    // 2.5 tells this rule from rounding halves to even, which would give "2". -0.4 rounds to
    // negative zero, which must lose its sign.
    double in;
    const char* out;
  } cases[] = {{0.5, "1"}, {1.5, "2"}, {2.5, "3"}, {-0.5, "-1"}, {-0.4, "0"}, {-0.0, "0"}, {89.49, "89"}, {12, "12"}};
  for (const auto& c : cases) EXPECT_EQ(FormatF0(c.in), c.out) << c.in;
}

TEST(Text, UrlEscapeUsesPlusForSpaceAndLowercaseHex) {
  EXPECT_EQ(UrlEscape("Mission 1 Activity Start"), "Mission+1+Activity+Start");
  EXPECT_EQ(UrlEscape("a-b_c.d~e/f?g=h&"), "a-b_c.d~e%2ff%3fg%3dh%26");
  // The two bytes are one UTF-8 character; escaping works byte by byte, so it becomes two escapes.
  EXPECT_EQ(UrlEscape("\xc3\xa9"), "%c3%a9");
}

TEST(Random, SeededRangesRepeatAndStayInBounds) {
  SeedRandom(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(RandomRange(1, 8));
  SeedRandom(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomRange(1, 8), first[static_cast<std::size_t>(i)]);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    // The whole-number range leaves out its upper bound, so (1, 8) yields 1 to 7, whereas the
    // float range below may reach its upper bound.
    const int v = RandomRange(1, 8);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 7);
    sawLow |= v == 1;
    sawHigh |= v == 7;
    const float f = RandomRange(2.0f, 10.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 10.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives back its lower bound.
  EXPECT_EQ(RandomRange(5, 5), 5);
}

}  // namespace
