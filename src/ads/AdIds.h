// The ad and tracking identifiers and the more-games link. Their values are
// settings of the build (content/settings.json, each overridable by
// ZUMBREL_<NAME>); Read takes them from the running engine's settings and
// the ad manager and the analytics component call it when they start.
// They are never shown to the player.
#pragma once

#include <string>

namespace platform {
class Settings;
}

namespace ads {

class AdIds {
 public:
  static std::string AdmobBannerId;        // setting "AdmobBannerId"
  static std::string AdmobNativeBannerId;  // setting "AdmobNativeBannerId"
  static std::string AdmobInterstitialId;  // setting "AdmobInterstitialId"
  static std::string VistraAdId;           // setting "VistraAdId"
  static std::string FBBanner;
  static std::string FBInit;
  static std::string FBNative;
  static std::string FBRv;
  static std::string propertyID;    // setting "AnalyticsPropertyID"
  static std::string MoreGamesURL;  // setting "MoreGamesUrl"

  static void Read(const platform::Settings& settings);
};

}  // namespace ads
