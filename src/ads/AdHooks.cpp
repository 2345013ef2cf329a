#include "ads/AdHooks.h"

// Stubs: no ad manager, analytics component or sound manager is part of the
// game yet, so these do nothing.

namespace ads {

void OfferAd() {}
void OfferInterstitial() {}
void LogScreen(std::string_view) {}

}  // namespace ads

namespace ui {
void PlayClick() {}
}  // namespace ui
