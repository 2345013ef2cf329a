// Screen-space layout of a UI object: where its rectangle sits inside its
// parent's, by anchors, pivot, anchored position and size. Screen
// coordinates are pixels from the top-left corner, y growing downwards (the
// window's and the touch input's convention), so anchor (0, 0) is the
// parent's top-left corner and (1, 1) its bottom-right one.
#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

struct ScreenRect {
  Vec2 min{0};
  Vec2 size{0};

  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  // Inclusive at the top-left edges, exclusive at the bottom-right ones, so
  // two rectangles that share an edge never both contain a point.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class UiRect final : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  // Offset of the pivot from the point the anchors give it.
  Vec2 anchoredPosition{0};
  // Added to the span between the anchors: the whole size when both anchors
  // are one point, a margin when they stretch over the parent.
  Vec2 size{100};
};

// The rectangle `rect` takes inside `parent` (both in the same units).
ScreenRect ResolveRect(const UiRect& rect, const ScreenRect& parent);

}  // namespace platform
