// The persistent owner of the banners and the interstitial of the banner and
// interstitial network: it requests interstitials (logging their five
// notifications) and creates the banners of the named sizes and positions.
// One for the whole run; a later copy destroys its scene object at once.
#pragma once

#include <memory>

#include "platform/ads/AdProvider.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace ads {

class AdmobScript : public platform::Behaviour {
 public:
  static platform::Ref<AdmobScript> instance;
  // The current banner; each banner operation replaces it, and the banner
  // it replaces leaves the screen.
  static std::shared_ptr<platform::BannerAd> bannerView;
  // The current medium rectangle of InitBannerBottomLeft.
  static std::shared_ptr<platform::BannerAd> nativeView;
  // The current interstitial; each request replaces it.
  static std::shared_ptr<platform::InterstitialAd> interstitial;
  // A rewarded-video handle; no operation assigns it.
  static std::shared_ptr<platform::InterstitialAd> reward;

  // Over the preference "IsBannerShowing"; no operation uses it.
  static bool IsBannerShowing();
  static void IsBannerShowing(bool value);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  void RequestInterstitial();
  void initAdmob();
  void showInterstitial();

  void InitBannerTopLeft();
  void BannerTL() { InitBannerTopLeft(); }
  void InitBannerTopRight();
  void BannerTR() { InitBannerTopRight(); }
  void BannerTest() { InitBannerTopRight(); }
  void InitBannerTopCenter();
  void BannerTC() { InitBannerTopCenter(); }
  void InitSmartBanner();
  void SmartBanner() { InitSmartBanner(); }
  void InitBannerBottomLeft();
  void BannerBL() { InitBannerBottomLeft(); }
  void InitBannerBottomRight();
  void BannerBR() { InitBannerBottomRight(); }
  void InitBannerBottomCenter();
  void BannerBC() { InitBannerBottomCenter(); }

 private:
  static std::shared_ptr<platform::BannerAd> Banner(const std::string& unit, platform::AdSize size,
                                                    platform::AdPosition position, platform::Vec2 at = platform::Vec2(0));
};

}  // namespace ads
