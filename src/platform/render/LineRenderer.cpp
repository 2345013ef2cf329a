/*
 * Picks a line's colour at a position, from the gradient when it has keys, otherwise by blending
 * the start and end colours.
 */
#include "platform/render/LineRenderer.h"

namespace platform {

Vec4 Gradient::Evaluate(float t) const {
  if (colorKeys.empty()) return Vec4(1);
  if (t <= colorKeys.front().time) return colorKeys.front().color;
  for (std::size_t i = 1; i < colorKeys.size(); ++i) {
    const GradientColorKey& a = colorKeys[i - 1];
    const GradientColorKey& b = colorKeys[i];
    // With keys at 0, 0.5 and 1, t = 0.75 blends the last two equally.
    if (t <= b.time) {
      const float span = b.time - a.time;
      return span > 0 ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return colorKeys.back().color;
}

Vec4 LineRenderer::ColorAt(float t) const {
  return colorGradient.Empty() ? glm::mix(startColor, endColor, Clamp01(t)) : colorGradient.Evaluate(t);
}

}  // namespace platform
