#include "platform/ui/Canvas.h"

#include <cmath>

namespace platform {

float Canvas::ScaleFactor(Vec2 screenSize) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  // Blending in log space keeps a 2x wider and 2x shorter screen at scale 1 for a match of 0.5.
  const float w = std::log2(screenSize.x / referenceResolution.x);
  const float h = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(LerpUnclamped(w, h, Clamp01(matchWidthOrHeight)));
}

}  // namespace platform
