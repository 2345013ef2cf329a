// The calls the rest of the game makes into the ad manager (`Ads.Calling`)
// and the analytics component, at the moments it needs them. With no ad
// manager loaded (a scene started on its own, a test) an offer does nothing
// and the store links open from the settings alone.
#pragma once

#include <string_view>

namespace ads {

// `Ads.Calling.AndroidAds()`: an interstitial, else a video placement.
void OfferAd();
// `Ads.Calling.Show_Ads()`: the same as OfferAd (the level selector's call).
void OfferAds();
// `Ads.Calling.ShowAdmobAd()`: an interstitial only, when one is loaded.
void OfferInterstitial();
// `GoogleAnalytics.instance.LogScreen(title)`. With no live analytics
// component, one is made on a persistent object and takes its values at once.
void LogScreen(std::string_view title);
// `Ads.Calling.Show_Rating()`: opens this app's store page.
void ShowRating();
// `Ads.Calling.More_Games()`: opens the more-games page (setting "MoreGamesUrl").
void MoreGames();

}  // namespace ads
