#include "ads/AdHooks.h"

#include "ads/GoogleAnalytics.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenUrl.h"
#include "platform/scene/GameObject.h"

namespace ads {

void OfferAd() {}
void OfferInterstitial() {}

void LogScreen(std::string_view title) {
  if (!platform::Engine::HasCurrent()) return;
  GoogleAnalytics* live = GoogleAnalytics::instance.Get();
  if (!live) {
    platform::GameObject& go = platform::CreateObject("GoogleAnalytics");
    live = &go.AddComponent<GoogleAnalytics>();
    live->TakeValues();
  }
  live->LogScreen(title);
}

namespace {
void OpenSetting(const char* name) {
  platform::OpenURL(platform::Engine::Current().GetSettings().Value(name), name);
}
}  // namespace

void ShowRating() { OpenSetting("StorePageUrl"); }
void MoreGames() { OpenSetting("MoreGamesUrl"); }

}  // namespace ads
