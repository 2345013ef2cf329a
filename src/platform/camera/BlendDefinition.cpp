#include "platform/camera/BlendDefinition.h"

#include "platform/math/Math.h"

namespace platform {

namespace {

// Cubic Hermite from 0 to 1 with the given end slopes: the shape every eased
// style shares, so each style is just a pair of slopes or a power.
float UnitHermite(float t, float startSlope, float endSlope) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return (t3 - 2 * t2 + t) * startSlope + (-2 * t3 + 3 * t2) + (t3 - t2) * endSlope;
}

}  // namespace

float BlendWeight(BlendStyle style, float t) {
  t = Clamp01(t);
  switch (style) {
    case BlendStyle::Cut: return 1;
    case BlendStyle::EaseInOut: return UnitHermite(t, 0, 0);
    case BlendStyle::EaseIn: return UnitHermite(t, 0, 1);
    case BlendStyle::EaseOut: return UnitHermite(t, 1, 0);
    // The hard styles start (or end) still and make up for it with a steep
    // other end: a cubic power instead of the gentle Hermite.
    case BlendStyle::HardIn: return t * t * t;
    case BlendStyle::HardOut: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case BlendStyle::Linear:
    case BlendStyle::Custom: return t;
  }
  return 1;
}

float BlendCurve::Evaluate(float t) const {
  if (keys.empty()) return Clamp01(t);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Curves hold a handful of keys; a linear scan beats a search.
  std::size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const CurveKey& a = keys[i - 1];
  const CurveKey& b = keys[i];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (t - a.time) / span;
  if (interpolation == CurveInterpolation::Linear) return LerpUnclamped(a.value, b.value, s);
  const float s2 = s * s;
  const float s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inTangent;
}

bool BlendDefinition::IsCut() const {
  const int s = static_cast<int>(style);
  return style == BlendStyle::Cut || s < 0 || s > 7 || !(duration > 0);
}

float BlendDefinition::Evaluate(float t) const {
  if (IsCut()) return 1;
  if (style == BlendStyle::Custom && !customCurve.Empty()) return customCurve.Evaluate(Clamp01(t));
  return BlendWeight(style, t);
}

}  // namespace platform
