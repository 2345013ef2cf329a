// Blend weights of every style, the custom curve, and what counts as a cut.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/camera/BlendDefinition.h"

using namespace platform;

namespace {

// The weights a style must give at progress 0, 0.5 and 1; weight 1 shows the new camera alone.
struct StyleCase {
  BlendStyle style;
  float at0, atHalf, at1;
};

class BlendStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(BlendStyles, WeightAtStartMiddleAndEnd) {
  const StyleCase& c = GetParam();
  // Evaluate takes progress from 0 to 1, not seconds. The duration still has to be positive, since
  // a zero one would make any style a cut with weight 1 throughout.
  const BlendDefinition blend{c.style, 2.0f, {}};
  EXPECT_NEAR(blend.Evaluate(0), c.at0, 1e-6f);
  EXPECT_NEAR(blend.Evaluate(0.5f), c.atHalf, 1e-6f);
  EXPECT_NEAR(blend.Evaluate(1), c.at1, 1e-6f);
  // Progress outside 0..1 is held at the ends.
  EXPECT_NEAR(blend.Evaluate(-0.5f), c.at0, 1e-6f);
  EXPECT_NEAR(blend.Evaluate(1.5f), c.at1, 1e-6f);
}

TEST_P(BlendStyles, NeverTurnsBack) {
  const BlendDefinition blend{GetParam().style, 2.0f, {}};
  float last = blend.Evaluate(0);
  for (int i = 1; i <= 100; ++i) {
    const float w = blend.Evaluate(static_cast<float>(i) / 100);
    // The slack covers float rounding. Equal neighbours pass, as they must for Cut, which stays at
    // 1.
    EXPECT_GE(w, last - 1e-6f) << "at " << i;
    last = w;
  }
}

// The "in" and "out" rows add up to 1 at the middle: 0.375 + 0.625 and 0.125 + 0.875.
INSTANTIATE_TEST_SUITE_P(Table, BlendStyles,
                         ::testing::Values(StyleCase{BlendStyle::Cut, 1, 1, 1},
                                           StyleCase{BlendStyle::EaseInOut, 0, 0.5f, 1},
                                           StyleCase{BlendStyle::EaseIn, 0, 0.375f, 1},
                                           StyleCase{BlendStyle::EaseOut, 0, 0.625f, 1},
                                           StyleCase{BlendStyle::HardIn, 0, 0.125f, 1},
                                           StyleCase{BlendStyle::HardOut, 0, 0.875f, 1},
                                           StyleCase{BlendStyle::Linear, 0, 0.5f, 1},
                                           // Custom without a curve falls back to linear.
                                           StyleCase{BlendStyle::Custom, 0, 0.5f, 1}));

// A plain test may reuse this name because the parameterised suite is registered as
// Table/BlendStyles.
TEST(BlendStyles, EasedStylesDifferWhereTheyShould) {
  // Ease-in starts slower than linear and hard-in slower still; the "out"
  // styles mirror them.
  const float t = 0.25f;
  EXPECT_LT(BlendWeight(BlendStyle::HardIn, t), BlendWeight(BlendStyle::EaseIn, t));
  EXPECT_LT(BlendWeight(BlendStyle::EaseIn, t), BlendWeight(BlendStyle::Linear, t));
  EXPECT_GT(BlendWeight(BlendStyle::HardOut, t), BlendWeight(BlendStyle::EaseOut, t));
  // Mirrored in both time and value: the weight at 0.25 is compared with one minus the ease-in
  // weight at 0.75.
  EXPECT_NEAR(BlendWeight(BlendStyle::EaseOut, t), 1 - BlendWeight(BlendStyle::EaseIn, 1 - t), 1e-6f);
  EXPECT_NEAR(BlendWeight(BlendStyle::HardOut, t), 1 - BlendWeight(BlendStyle::HardIn, 1 - t), 1e-6f);
}

TEST(BlendCurve, LinearKeysInterpolateStraight) {
  BlendCurve curve{{{0, 0}, {0.5f, 0.8f}, {1, 1}}, CurveInterpolation::Linear};
  // Keys are {time, value}. 0.1 is a fifth of the way to 0.5, so a fifth of 0.8; 0.75 is halfway
  // between 0.8 and 1.
  EXPECT_NEAR(curve.Evaluate(0.1f), 0.16f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.8f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(0.75f), 0.9f, 1e-6f);
}

TEST(BlendCurve, HermiteUsesTheKeysTangents) {
  // Flat tangents ease into and out of every key.
  BlendCurve flat{{{0, 0}, {0.5f, 0.8f}, {1, 1}}, CurveInterpolation::Hermite};
  // Progress within the segment is s = 0.1 / 0.5 = 0.2, and flat tangents give 3s² - 2s³ = 0.104,
  // times 0.8 = 0.0832.
  EXPECT_NEAR(flat.Evaluate(0.1f), 0.8f * (3 * 0.04f - 2 * 0.008f), 1e-6f);
  EXPECT_NEAR(flat.Evaluate(0.5f), 0.8f, 1e-6f);
  // Unit slopes at both ends of a unit segment give back the straight line.
  BlendCurve straight{{{0, 0, 0, 1}, {1, 1, 1, 0}}, CurveInterpolation::Hermite};
  // The third and fourth numbers of a key are its incoming and outgoing slopes; this segment uses
  // the first key's outgoing 1 and the last key's incoming 1.
  for (float t : {0.1f, 0.3f, 0.7f}) EXPECT_NEAR(straight.Evaluate(t), t, 1e-6f);
}

TEST(BlendCurve, HoldsTheEndValuesOutsideItsKeys) {
  BlendCurve curve{{{0.2f, 0.1f}, {0.8f, 0.9f}}, CurveInterpolation::Linear};
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 0.1f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 0.9f);
  // One key has no segment to interpolate, so its value holds everywhere.
  BlendCurve single{{{0.5f, 0.3f}}, CurveInterpolation::Hermite};
  EXPECT_FLOAT_EQ(single.Evaluate(0.9f), 0.3f);
}

TEST(BlendDefinition, CustomStyleReadsItsCurve) {
  BlendDefinition blend{BlendStyle::Custom, 1.0f, {{{0, 0}, {0.5f, 1}, {1, 1}}, CurveInterpolation::Linear}};
  // Halfway to the key at 0.5, whose value is already 1; the linear fallback would give 0.25 here.
  EXPECT_FLOAT_EQ(blend.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(blend.Evaluate(0.75f), 1.0f);
  // Other styles ignore a curve that happens to be set.
  blend.style = BlendStyle::Linear;
  EXPECT_FLOAT_EQ(blend.Evaluate(0.25f), 0.25f);
}

TEST(BlendDefinition, WhatCountsAsACut) {
  struct Case {
    BlendStyle style;
    float duration;
    bool cut;
  };
  // NaN needs its own care, since a test for `duration <= 0` is false for it. Styles 8 and -1 lie
  // just outside the known numbers. A short duration, or Custom without a curve, is still a blend.
  const Case cases[] = {
      {BlendStyle::Cut, 2, true},
      {BlendStyle::Linear, 0, true},
      {BlendStyle::Linear, -1, true},
      {BlendStyle::Linear, std::numeric_limits<float>::quiet_NaN(), true},
      {static_cast<BlendStyle>(8), 2, true},
      {static_cast<BlendStyle>(-1), 2, true},
      {BlendStyle::EaseInOut, 0.01f, false},
      {BlendStyle::Custom, 2, false},
  };
  for (const Case& c : cases) {
    const BlendDefinition blend{c.style, c.duration, {}};
    EXPECT_EQ(blend.IsCut(), c.cut) << static_cast<int>(c.style) << " / " << c.duration;
    if (c.cut) {
      // A cut has full weight from the very start, so nothing of the old view is mixed in.
      EXPECT_EQ(blend.Evaluate(0), 1.0f);
    }
  }
}

TEST(BlendDefinition, DefaultIsEaseInOutOverTwoSeconds) {
  const BlendDefinition blend;
  EXPECT_EQ(blend.style, BlendStyle::EaseInOut);
  EXPECT_EQ(blend.duration, 2.0f);
}

}  // namespace
