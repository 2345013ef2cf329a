/*
 * Keeps the network's ad objects in static shared handles, which the ad manager reads directly as
 * well as through the instance. The identifiers are read on creation, because the first
 * interstitial is requested with one of them on the first frame. From then on each interstitial
 * shown through showInterstitial is followed by a request for the next, and each banner operation
 * stores a new banner over the old handle.
 */
#include "ads/AdmobScript.h"

#include "ads/AdIds.h"
#include "ads/KeepSingle.h"
#include "data/PrefKeys.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiInput.h"

namespace ads {

platform::Ref<AdmobScript> AdmobScript::instance;
std::shared_ptr<platform::BannerAd> AdmobScript::bannerView;
std::shared_ptr<platform::BannerAd> AdmobScript::nativeView;
std::shared_ptr<platform::InterstitialAd> AdmobScript::interstitial;
std::shared_ptr<platform::InterstitialAd> AdmobScript::reward;

bool AdmobScript::IsBannerShowing() { return data::IsBannerShowing.Get(); }
void AdmobScript::IsBannerShowing(bool value) { data::IsBannerShowing.Set(value); }

void AdmobScript::OnCreated() {
  if (!KeepSingle(instance, *this)) return;
  AdIds::Read(platform::Engine::Current().GetSettings());
}

void AdmobScript::OnFirstFrame() { RequestInterstitial(); }

void AdmobScript::OnDestroyed() {
  // A surplus copy is destroyed too, and it must not drop the handles that belong to the surviving
  // instance.
  if (instance.Get() != this) return;
  instance = nullptr;
  bannerView.reset();
  nativeView.reset();
  interstitial.reset();
  reward.reset();
}

void AdmobScript::RequestInterstitial() {
  // The handlers only log, each with this component's type name in front.
  auto say = [](const char* text) { return [text] { platform::Log(std::string("AdmobScript") + text); }; };
  platform::InterstitialAd::Handlers handlers{
      .closed = say("- OnCloseAd() was fired "),
      .failedToLoad = say("- OnAdFailedToLoad() was fired "),
      .leavingApplication = say("- OnAdLeavingApplication() was fired "),
      .loaded = say("- OnAdLoaded() was fired "),
      .opening = say("- OnAdOpening() was fired "),
  };
  // Replaces the handle whatever state the old interstitial is in; IsLoaded has to be asked again
  // on the new one before it can be shown.
  interstitial = platform::AdProviderFor(platform::Engine::Current())
                     .RequestInterstitial(AdIds::AdmobInterstitialId, std::move(handlers));
}

void AdmobScript::initAdmob() { RequestInterstitial(); }

void AdmobScript::showInterstitial() {
  // The next ad is requested only once Show has succeeded; a refused one stays in the handle for
  // another try.
  if (interstitial && interstitial->IsLoaded() && interstitial->Show()) RequestInterstitial();
}

// Creates the banner with the current provider and shows it. The caller must store the result,
// since the handle is what keeps the banner on screen. The new banner exists before the assignment
// releases the old one.
std::shared_ptr<platform::BannerAd> AdmobScript::Banner(const std::string& unit, platform::AdSize size,
                                                        platform::AdPosition position, platform::Vec2 at) {
  auto banner = platform::AdProviderFor(platform::Engine::Current()).CreateBanner(unit, size, position, at);
  banner->Show();
  return banner;
}

using platform::AdPosition;
using platform::AdSize;

// Assigning the new banner lets the one it replaces go, which takes it off the screen.
void AdmobScript::InitBannerTopLeft() {
  bannerView = Banner(AdIds::AdmobBannerId, AdSize::MediumRectangle, AdPosition::TopRight);
}
void AdmobScript::InitBannerTopRight() {
  bannerView = Banner(AdIds::AdmobBannerId, AdSize::SmartBanner, AdPosition::TopRight);
}
void AdmobScript::InitBannerTopCenter() { bannerView = Banner(AdIds::AdmobBannerId, AdSize::Banner, AdPosition::Top); }
void AdmobScript::InitSmartBanner() { bannerView = Banner(AdIds::AdmobBannerId, AdSize::SmartBanner, AdPosition::Top); }
void AdmobScript::InitBannerBottomLeft() {
  const platform::Vec2 screen = platform::Engine::Current().GetService<platform::UiInput>().ScreenSize();
  // Integer division drops the fraction: a screen height of 1080 gives y = 83.
  const int y = static_cast<int>(screen.y) / 13;
  // Kept apart from bannerView, so this rectangle and an ordinary banner can be up together and be
  // hidden separately.
  nativeView = Banner(AdIds::AdmobNativeBannerId, AdSize::MediumRectangle, AdPosition::Custom,
                      platform::Vec2(5, static_cast<float>(y)));
}
void AdmobScript::InitBannerBottomRight() {
  bannerView = Banner(AdIds::AdmobBannerId, AdSize::SmartBanner, AdPosition::BottomRight);
}
void AdmobScript::InitBannerBottomCenter() {
  bannerView = Banner(AdIds::AdmobBannerId, AdSize::SmartBanner, AdPosition::Bottom);
}

}  // namespace ads
