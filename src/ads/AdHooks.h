// The calls the game makes into the ad manager, the analytics component and
// the sound manager. STUBS: none of those exists yet, so every call here does
// nothing at all (no ad is offered, no screen hit is sent, no click is
// played). Callers keep calling them at the moments the game needs them, so
// that the real components can land behind these same names.
#pragma once

#include <string_view>

namespace ads {

// Stub, does nothing. Will be `Ads.Calling.AndroidAds()`: an interstitial, else a video placement.
void OfferAd();
// Stub, does nothing. Will be `Ads.Calling.ShowAdmobAd()`: an interstitial only, when one is loaded.
void OfferInterstitial();
// Stub, does nothing. Will be `GoogleAnalytics.instance.LogScreen(title)`.
void LogScreen(std::string_view title);

}  // namespace ads

namespace ui {
// Stub, does nothing. Will be `Music()`: the persistent sound manager's button click.
void PlayClick();
}  // namespace ui
