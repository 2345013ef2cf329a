// How the brain moves from one live camera to the next: a style, a duration
// and, for the custom style, a curve of keys over 0..1.
#pragma once

#include <vector>

namespace platform {

enum class BlendStyle : int {
  Cut = 0,
  EaseInOut = 1,
  EaseIn = 2,
  EaseOut = 3,
  HardIn = 4,
  HardOut = 5,
  Linear = 6,
  Custom = 7,
};

enum class CurveInterpolation : int { Linear = 0, Hermite = 1 };

// One key of a curve. The tangents (slopes, value per unit of time) shape
// Hermite segments; linear segments ignore them.
struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// Keys in ascending time. Before the first key the curve holds the first
// value, after the last key the last value.
struct BlendCurve {
  std::vector<CurveKey> keys;
  CurveInterpolation interpolation = CurveInterpolation::Hermite;

  bool Empty() const { return keys.empty(); }
  float Evaluate(float t) const;
};

struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float duration = 2;
  // Used only by the custom style; an empty curve blends linearly.
  BlendCurve customCurve;

  // A cut, a non-positive duration, or a style number outside 0..7 all
  // switch at once.
  bool IsCut() const;
  // Blend weight of the incoming camera at progress t in 0..1 (t is clamped).
  // A cut is fully arrived at every t.
  float Evaluate(float t) const;
};

// The weight curve of a style, t clamped to 0..1; the custom style here
// (having no curve) is linear.
float BlendWeight(BlendStyle style, float t);

}  // namespace platform
