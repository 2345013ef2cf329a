#include "ads/AdHooks.h"

namespace ads {

// No ad manager or analytics component is part of the game yet: their
// single instances are empty, so these calls are skipped.
void OfferAd() {}
void OfferInterstitial() {}
void LogScreen(std::string_view) {}

}  // namespace ads

namespace ui {
void PlayClick() {
  try {
    // No sound manager is part of the game yet; a click plays nothing.
  } catch (...) {
  }
}
}  // namespace ui
