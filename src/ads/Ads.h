// The ad manager: which ad is tried first and what falls back to what, which
// banner is shown where, the rating prompt and the store links. Every other
// part of the game reaches it through `Ads::Calling` (or the hooks of
// AdHooks.h). One for the whole run; a later copy destroys its scene object
// at once. The ads themselves come from the provider of the setting
// "AdProvider" (platform/ads).
//
// Policy: AndroidAds (and Show_Ads) shows the interstitial when one is
// loaded, else the video placement "video", else "rewardedVideo";
// ShowAdmobAd shows the interstitial only. No ad operation consults
// AdsPurchased or AdsStatus; AdsStatus gates only the rating prompt.
#pragma once

#include <string>

#include "platform/ads/AdProvider.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace ads {

class Ads : public platform::Behaviour {
 public:
  static platform::Ref<Ads> Calling;
  bool SmartBanner = false;
  bool TopBanner = false;
  bool AmazonBuild = false;
  std::string PathOnStore;

  // Thin accessors over the preference store, read and written on every use.
  static bool AdsStatus();  // "AdsStatus": the rating prompt may be shown
  static void AdsStatus(bool value);
  static int BannerType();  // "banner": 0 none, 1 smart banner, 2 top-centre banner
  static void BannerType(int value);
  static bool AdsPurchased();  // "adspurchased": the ads-removed flag
  static void AdsPurchased(bool value);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  void AndroidAds();
  void Show_Ads();
  bool ShowAdmobAd();
  bool ShowVistraAd();
  bool ShowVistraRewardedVideo();
  // True when the rewarded video was shown.
  bool Show_Rewarded_Ads();
  void Show_TopBanner();
  void Show_AdMobTopBanner();
  void Show_NativeBanner();
  void ShowAdmobNative();
  void Remove_Banner();
  void RemoveAdmobNative();
  void Show_Rating();
  void More_Games();
  void PrivacyPolicy();
  void OnRatePopUp();
  void OnRateUSPopupComplete(platform::RatingState state);
  void LogScreen(std::string msg);
  void RemoveAds();

  // Applies the player's "Show ads" choice (it follows the live settings'
  // showAds): off takes every ad off the screen and uses the provider that
  // never fills (and records the removal as RemoveAds does); on brings the
  // configured provider back.
  void SetShowAds(bool on);

  // This app's store page: the store prefix of the build (Amazon or Google
  // Play, settings "AmazonStoreLinkPrefix" and "PlayStoreLinkPrefix")
  // followed by the setting "ApplicationIdentifier".
  static std::string StorePrefix(bool amazonBuild);
  static std::string ApplicationIdentifier();

 private:
  platform::Routine RatePopUpAfter(float seconds);
  bool ShowPlacement(const char* placement);
  void Listen(bool on);
  int ratingListener_ = 0;
  int settingsListener_ = 0;
  bool showingAds_ = true;
  platform::AdProvider* listening_ = nullptr;
};

// The player's "Show ads" choice, kept in the player's live settings
// (showAds in the data folder's settings.json): read, and changed for the
// running game and later ones (the settings screen's toggle changes it).
bool ShowAdsChosen();
void ChooseShowAds(bool on);

}  // namespace ads
