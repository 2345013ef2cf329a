// The root of a UI tree: its rectangle is the whole screen. Canvases draw in
// ascending sort order, so a higher one lies on top and takes touches first.
#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas final : public Behaviour {
 public:
  // Canvases from this sort order up are overlays (ads, prompts): they lie
  // over the HUD markers too.
  static constexpr int kOverlayOrder = 30000;
  int sortOrder = 0;
  // Layout units are pixels of this resolution, scaled to the real screen;
  // zero keeps one unit per screen pixel.
  Vec2 referenceResolution{0};
  // With a reference resolution: 0 scales with the screen's width, 1 with its
  // height, values between blend the two (geometrically).
  float matchWidthOrHeight = 0;

  // Screen pixels per layout unit on a screen of this size.
  float ScaleFactor(Vec2 screenSize) const;
};

}  // namespace platform
