// The calls the game makes into the ad manager, the analytics component and
// the sound manager. Each goes through that component's single instance and
// is skipped when no such instance lives in the game.
#pragma once

#include <string_view>

namespace ads {

// `Ads.Calling.AndroidAds()`: interstitial, else a video placement.
void OfferAd();
// `Ads.Calling.ShowAdmobAd()`: an interstitial only, when one is loaded.
void OfferInterstitial();
// `GoogleAnalytics.instance.LogScreen(title)`.
void LogScreen(std::string_view title);

}  // namespace ads

namespace ui {
// `Music()`: the persistent sound manager's button click; never fails.
void PlayClick();
}  // namespace ui
