// The calls the game makes into the ad manager and the analytics component.
// Callers call them at the moments the game needs them. The ad offers are
// STUBS still (no ad manager exists yet, so no ad is offered); analytics and
// the two store links are live.
#pragma once

#include <string_view>

namespace ads {

// Stub, does nothing yet. Will be `Ads.Calling.AndroidAds()`: an interstitial, else a video placement.
void OfferAd();
// Stub, does nothing yet. Will be `Ads.Calling.ShowAdmobAd()`: an interstitial only, when one is loaded.
void OfferInterstitial();
// `GoogleAnalytics.instance.LogScreen(title)`. With no live analytics
// component, one is made on a persistent object and takes its values at once.
void LogScreen(std::string_view title);
// `Ads.Calling.Show_Rating()`: opens this app's store page (setting "StorePageUrl").
void ShowRating();
// `Ads.Calling.More_Games()`: opens the more-games page (setting "MoreGamesUrl").
void MoreGames();

}  // namespace ads
