// A navigation marker on a target node: what the HUD shows for it, and where
// the HUD marker system last projected it.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

struct HudMarkerView {
  bool visible = false;   // to be drawn this frame
  bool onScreen = false;  // inside the screen; otherwise held at its edge
  Vec2 screenPosition{0};  // pixels from the top-left corner, y down
  // For edge indicators: the way to the target, degrees clockwise from
  // screen up (90 right, 180 down, -90 left). 0 on screen.
  float angle = 0;
  float distance = 0;  // world units from the player node
};

class HudMarker final : public Behaviour {
 public:
  std::string icon;
  bool showOnScreen = true;
  bool showOffScreen = true;
  bool showDistance = true;
  std::string distanceSuffix = " m";
  // The marked point relative to the node, in world space (above a door, say).
  Vec3 worldOffset{0};

  const HudMarkerView& View() const { return view_; }
  Vec3 MarkedPoint() const;
  // The rounded distance and suffix ("12 m"); empty when the distance is
  // not shown or the marker is not visible.
  std::string_view DistanceText() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class HudMarkerSystem;
  friend class HudMarkerProjector;
  void SetView(const HudMarkerView& view);

  HudMarkerView view_;
  // Fixed storage, formatted again only when the number or the suffix
  // changes: the text never allocates.
  std::array<char, 48> text_{};
  std::size_t textLength_ = 0;
  std::size_t digitsLength_ = 0;
  long long shownWhole_ = std::numeric_limits<long long>::min();
};

}  // namespace platform
