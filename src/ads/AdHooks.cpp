#include "ads/AdHooks.h"

#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenUrl.h"

// Stubs: no ad manager or analytics component is part of the game yet, so
// these do nothing; the store links open their addresses.

namespace ads {

void OfferAd() {}
void OfferInterstitial() {}
void LogScreen(std::string_view) {}

namespace {
void OpenSetting(const char* name) {
  platform::OpenURL(platform::Engine::Current().GetSettings().Value(name), name);
}
}  // namespace

void ShowRating() { OpenSetting("StorePageUrl"); }
void MoreGames() { OpenSetting("MoreGamesUrl"); }

}  // namespace ads
