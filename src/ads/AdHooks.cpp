/*
 * Forwards the game's ad moments to the ad manager, which is looked up afresh on each call so that
 * no caller keeps a pointer to it. Without a manager an offer is dropped, the store links are put
 * together from settings, and a screen hit creates the analytics component it needs.
 */
#include "ads/AdHooks.h"

#include "ads/Ads.h"
#include "ads/GoogleAnalytics.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenUrl.h"
#include "platform/scene/GameObject.h"

namespace ads {

namespace {
Ads* Live() { return platform::Engine::HasCurrent() ? Ads::Calling.Get() : nullptr; }
}  // namespace

void OfferAd() {
  if (Ads* ads = Live()) ads->AndroidAds();
}

void OfferAds() {
  if (Ads* ads = Live()) ads->Show_Ads();
}

void OfferInterstitial() {
  if (Ads* ads = Live()) ads->ShowAdmobAd();
}

void LogScreen(std::string_view title) {
  if (!platform::Engine::HasCurrent()) return;
  GoogleAnalytics* live = GoogleAnalytics::instance.Get();
  if (!live) {
    platform::GameObject& go = platform::CreateObject("GoogleAnalytics");
    live = &go.AddComponent<GoogleAnalytics>();
    // The hit below is built at once, so the fields cannot wait for OnFirstFrame.
    live->TakeValues();
  }
  live->LogScreen(title);
}

void ShowRating() {
  if (Ads* ads = Live()) {
    ads->Show_Rating();
    return;
  }
  platform::OpenURL(Ads::StorePrefix(false) + Ads::ApplicationIdentifier(), "store page");
}

void MoreGames() {
  if (Ads* ads = Live()) {
    ads->More_Games();
    return;
  }
  platform::OpenURL(platform::Engine::Current().GetSettings().Value("MoreGamesUrl"), "MoreGamesUrl");
}

}  // namespace ads
