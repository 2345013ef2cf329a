// The calls the game makes into the ad manager and the analytics component.
// STUBS apart from the two store links: neither exists yet, so no ad is
// offered and no screen hit is sent. Callers keep calling them at the moments the game needs them, so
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
// `Ads.Calling.Show_Rating()`: opens this app's store page (setting "StorePageUrl").
void ShowRating();
// `Ads.Calling.More_Games()`: opens the more-games page (setting "MoreGamesUrl").
void MoreGames();

}  // namespace ads
