/*
 * Decides which ad to try, and ties the ads to the player's settings and the rating prompt. The
 * provider is fetched from the engine when needed, because SetShowAds can swap it during the run;
 * the one pointer kept, listening_, marks where the rating listener is registered and must be
 * renewed around a swap. Interstitials live in AdmobScript's static handle, which this code shows
 * and then asks AdmobScript to refill. OnCreated claims the single instance and follows the
 * settings, and OnFirstFrame prepares the store path, the banner type and the first interstitial
 * request.
 */
#include "ads/Ads.h"

#include "ads/AdHooks.h"
#include "ads/AdIds.h"
#include "ads/AdmobScript.h"
#include "ads/KeepSingle.h"
#include "data/PrefKeys.h"
#include "platform/ads/HouseAds.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenUrl.h"
#include "platform/log/Log.h"
#include "platform/prefs/LiveSettings.h"
#include "platform/scene/GameObject.h"

namespace ads {

platform::Ref<Ads> Ads::Calling;

bool Ads::AdsStatus() { return data::AdsStatus.Get(); }
void Ads::AdsStatus(bool value) { data::AdsStatus.Set(value); }
int Ads::BannerType() { return data::banner.Get(); }
void Ads::BannerType(int value) { data::banner.Set(value); }
bool Ads::AdsPurchased() { return data::adspurchased.Get(); }
void Ads::AdsPurchased(bool value) { data::adspurchased.Set(value); }

namespace {
platform::AdProvider& Provider() { return platform::AdProviderFor(platform::Engine::Current()); }

// For callers that need an interstitial requested, so absence is logged. The banner operations
// read the instance themselves and do nothing, silently, without it.
AdmobScript* Admob() {
  AdmobScript* admob = AdmobScript::instance.Get();
  if (!admob) platform::LogWarning("no AdmobScript is loaded; the interstitial cannot be requested", "Ads");
  return admob;
}
}  // namespace

std::string Ads::StorePrefix(bool amazonBuild) {
  return platform::Engine::Current().GetSettings().Value(amazonBuild ? "AmazonStoreLinkPrefix" : "PlayStoreLinkPrefix");
}

std::string Ads::ApplicationIdentifier() {
  return platform::Engine::Current().GetSettings().Value("ApplicationIdentifier");
}

void Ads::OnCreated() {
  if (!KeepSingle(Calling, *this)) return;
  AdIds::Read(platform::Engine::Current().GetSettings());
  // The player's "Show ads" choice holds from the start, and follows every change of it.
  auto& live = platform::Engine::Current().GetService<platform::LiveSettings>();
  // showingAds_ starts as true, so at startup only an "off" choice has to be applied.
  if (!live.Current().showAds) SetShowAds(false);
  settingsListener_ = live.Listen([this](const platform::PlayerSettings& s) {
    // The listener hears of changes to other settings as well; comparing first avoids swapping the
    // provider for those.
    if (s.showAds != showingAds_) SetShowAds(s.showAds);
  });
}

void Ads::OnDestroyed() {
  if (Calling.Get() != this) return;
  Calling = nullptr;
  // The listener captures this object, so it has to go before the object does. The service may
  // already be gone here, hence the null check.
  if (auto* live = platform::Engine::Current().FindService<platform::LiveSettings>()) live->Unlisten(settingsListener_);
}

// Drops any registration first, from the provider that holds it, so repeated calls with true leave
// one listener and a change of provider leaves none behind on the old one.
void Ads::Listen(bool on) {
  if (listening_) {
    listening_->RemoveRatingListener(ratingListener_);
    listening_ = nullptr;
  }
  if (!on) return;
  listening_ = &Provider();
  ratingListener_ = listening_->AddRatingListener([this](platform::RatingState s) { OnRateUSPopupComplete(s); });
}

void Ads::OnEnabled() {
  if (Calling.Get() == this) Listen(true);
}

void Ads::OnDisabled() { Listen(false); }

void Ads::OnFirstFrame() {
  // The prompt reads PathOnStore when it opens, 2.5 seconds from now, by which time the next line
  // has set it.
  StartRoutine(RatePopUpAfter(2.5f));
  PathOnStore = StorePrefix(AmazonBuild);
  // SmartBanner wins when both flags are set: both give 1, TopBanner alone gives 2, neither gives
  // 0. Show_AdMobTopBanner reads the stored number back.
  BannerType(SmartBanner ? 1 : (TopBanner ? 2 : 0));
  // The screen never sleeps: SDL keeps the screen saver off while the window is open.
  if (AdmobScript* admob = Admob()) admob->RequestInterstitial();
}

platform::Routine Ads::RatePopUpAfter(float seconds) {
  co_await platform::Seconds{seconds};
  OnRatePopUp();
}

bool Ads::ShowAdmobAd() {
  // A reference to the shared handle, not a copy: once RequestInterstitial has run it names the
  // new ad, not the one just shown.
  const auto& ad = AdmobScript::interstitial;
  if (!ad || !ad->IsLoaded()) return false;
  // A provider may refuse while something else covers the screen; the ad then stays loaded.
  if (!ad->Show()) return false;
  if (AdmobScript* admob = Admob()) admob->RequestInterstitial();
  return true;
}

// The video network's wrapper: started with the game's identifier on first
// use, then shows a named placement and says whether it showed.
bool Ads::ShowPlacement(const char* placement) {
  // Shared by all instances and compared by address, so a provider at another address than the
  // last one is initialised before it is asked for a placement.
  static const platform::AdProvider* started = nullptr;
  platform::AdProvider& provider = Provider();
  if (started != &provider) {
    provider.InitializeVideo(AdIds::VistraAdId);
    started = &provider;
  }
  if (!provider.IsVideoReady(placement)) {
    platform::Log(std::string("Video placement ") + placement + " is not ready");
    return false;
  }
  if (!provider.ShowVideo(placement)) {
    platform::Log(std::string("Video placement ") + placement + " waits: another ad is on screen");
    return false;
  }
  return true;
}

bool Ads::ShowVistraAd() { return ShowPlacement("video"); }
bool Ads::ShowVistraRewardedVideo() { return ShowPlacement("rewardedVideo"); }

void Ads::AndroidAds() {
  // Each attempt returns false both when nothing is ready and when the provider refuses to show,
  // so a refusal also moves on to the next kind.
  if (ShowAdmobAd()) return;
  if (ShowVistraAd()) return;
  ShowVistraRewardedVideo();
}

void Ads::Show_Ads() { AndroidAds(); }

bool Ads::Show_Rewarded_Ads() { return ShowVistraRewardedVideo(); }

void Ads::Show_TopBanner() { Show_AdMobTopBanner(); }

void Ads::Show_AdMobTopBanner() {
  AdmobScript* admob = AdmobScript::instance.Get();
  if (!admob) return;
  switch (BannerType()) {
    case 1: admob->InitSmartBanner(); break;
    case 2: admob->InitBannerTopCenter(); break;
    default: break;
  }
}

void Ads::Show_NativeBanner() { ShowAdmobNative(); }

void Ads::ShowAdmobNative() {
  if (AdmobScript* admob = AdmobScript::instance.Get()) admob->InitBannerBottomLeft();
}

void Ads::Remove_Banner() {
  // Hiding keeps the handle; the banner object itself is released when another banner replaces it
  // or AdmobScript is destroyed.
  if (AdmobScript::bannerView) AdmobScript::bannerView->Hide();
}

void Ads::RemoveAdmobNative() {
  if (AdmobScript::nativeView) AdmobScript::nativeView->Hide();
}

void Ads::Show_Rating() { platform::OpenURL(PathOnStore + ApplicationIdentifier(), "store page"); }

void Ads::More_Games() {
  // The Amazon build has no separate more-games page here and opens this app's own store page
  // instead.
  if (AmazonBuild) {
    Show_Rating();
    return;
  }
  platform::OpenURL(AdIds::MoreGamesURL, "MoreGamesUrl");
}

void Ads::PrivacyPolicy() {
  platform::OpenURL(platform::Engine::Current().GetSettings().Value("PrivacyPolicyUrl"), "PrivacyPolicyUrl");
}

void Ads::OnRatePopUp() {
  if (!AdsStatus()) return;
  Provider().ShowRatingPrompt({.title = "Like this game?",
                               .message = "Please take a moment to rate it. Thanks for your support!",
                               .appLink = PathOnStore + ApplicationIdentifier()});
}

void Ads::OnRateUSPopupComplete(platform::RatingState state) {
  switch (state) {
    case platform::RatingState::RATED: platform::Log("Rate Button pressed"); break;
    case platform::RatingState::REMIND: platform::Log("Remind Button pressed"); break;
    case platform::RatingState::DECLINED: platform::Log("Declined Button pressed"); break;
    default: break;
  }
}

void Ads::LogScreen(std::string msg) { ads::LogScreen(msg); }

void Ads::RemoveAds() { AdsPurchased(true); }

void Ads::SetShowAds(bool on) {
  showingAds_ = on;
  platform::Engine& engine = platform::Engine::Current();
  const std::string configured = engine.GetSettings().Value("AdProvider");
  const bool listening = listening_ != nullptr;
  // The rating listener must leave the old provider before UseAdProvider replaces it, as
  // listening_ points into that provider. It is registered again afterwards only if it was before,
  // so a disabled or not yet enabled manager stays unregistered.
  Listen(false);
  platform::UseAdProvider(engine, on ? configured : "none");
  if (listening) Listen(true);
  if (!on) {
    RemoveAds();
    return;
  }
  // Undoes the flag that RemoveAds set when ads were switched off.
  AdsPurchased(false);
  // The interstitial the withdrawal failed is replaced, so interstitials come back too.
  if (AdmobScript* admob = AdmobScript::instance.Get();
      admob && (!AdmobScript::interstitial ||
                AdmobScript::interstitial->GetState() == platform::InterstitialAd::State::Failed))
    admob->RequestInterstitial();
}

bool ShowAdsChosen() {
  // With no engine there are no settings to ask, and ads count as shown.
  if (!platform::Engine::HasCurrent()) return true;
  return platform::Engine::Current().GetService<platform::LiveSettings>().Current().showAds;
}

void ChooseShowAds(bool on) {
  if (!platform::Engine::HasCurrent()) return;
  platform::Engine& engine = platform::Engine::Current();
  auto& live = engine.GetService<platform::LiveSettings>();
  platform::PlayerSettings settings = live.Current();
  settings.showAds = on;
  live.Change(settings);  // the live manager follows through its listener
  // Without a manager no listener makes the swap, so it happens here; a manager created later
  // picks the choice up in OnCreated.
  if (!Ads::Calling) platform::UseAdProvider(engine, on ? engine.GetSettings().Value("AdProvider") : "none");
}

}  // namespace ads
