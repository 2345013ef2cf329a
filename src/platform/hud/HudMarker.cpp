/*
 * Keeps the latest projection for a marker and its distance label in a fixed buffer. Enabling puts
 * the marker on the projector's list; disabling hides it and takes it off again.
 */
#include "platform/hud/HudMarker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/hud/HudMarkerProjector.h"
#include "platform/scene/Transform.h"

namespace platform {

Vec3 HudMarker::MarkedPoint() const { return Node().Position() + worldOffset; }

std::string_view HudMarker::DistanceText() const {
  if (!showDistance || !view_.visible) return {};
  return {text_.data(), textLength_};
}

void HudMarker::SetView(const HudMarkerView& view) {
  view_ = view;
  // Text left over from an earlier view is harmless here, because DistanceText checks the same two
  // conditions.
  if (!showDistance || !view.visible) return;
  // Halves away from zero, as every number text of the game.
  const long long whole = std::isfinite(view.distance) ? std::llround(static_cast<double>(view.distance)) : 0;
  const std::string_view suffix = distanceSuffix;
  // 12.4 followed by 11.6 rounds to 12 both times, so the text stands unless the suffix changed.
  if (whole == shownWhole_ && textLength_ == digitsLength_ + suffix.size() &&
      std::string_view(text_.data() + digitsLength_, suffix.size()) == suffix)
    return;
  const int digits = std::snprintf(text_.data(), text_.size(), "%lld", whole);
  digitsLength_ = digits < 0 ? 0 : std::min(static_cast<std::size_t>(digits), text_.size() - 1);
  // One byte stays reserved for the terminator: "12" leaves 48 - 1 - 2 = 45 bytes, and a longer
  // suffix is cut.
  const std::size_t room = text_.size() - 1 - digitsLength_;
  const std::size_t kept = std::min(room, suffix.size());
  std::memcpy(text_.data() + digitsLength_, suffix.data(), kept);
  textLength_ = digitsLength_ + kept;
  text_[textLength_] = '\0';
  shownWhole_ = whole;
}

void HudMarker::OnEnabled() {
  HudMarkerProjector::Of(Engine::Current()).Add(*this);
}

void HudMarker::OnDisabled() {
  view_.visible = false;
  if (HudMarkerProjector* p = HudMarkerProjector::Find(Engine::Current())) p->Remove(*this);
}

}  // namespace platform
