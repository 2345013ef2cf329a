#include "platform/ui/UiRect.h"

namespace platform {

ScreenRect ResolveRect(const UiRect& rect, const ScreenRect& parent) {
  const Vec2 lo = parent.min + rect.anchorMin * parent.size;
  const Vec2 hi = parent.min + rect.anchorMax * parent.size;
  const Vec2 size = (hi - lo) + rect.size;
  // The pivot sits at the same fraction between the anchors as inside the rectangle.
  const Vec2 pivotAt = lo + (hi - lo) * rect.pivot + rect.anchoredPosition;
  return {pivotAt - rect.pivot * size, size};
}

}  // namespace platform
