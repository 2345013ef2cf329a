#include "ads/AdHooks.h"

namespace ads {

// No ad manager or analytics component is part of the game yet: their
// single instances are empty, so these calls are skipped.
void OfferAd() {}
void OfferInterstitial() {}
void LogScreen(std::string_view) {}

}  // namespace ads

namespace ui {
// No sound manager is part of the game yet, so a click plays nothing.
void PlayClick() {}
}  // namespace ui
