/*
 * Holds the identifiers as process-wide strings, empty until the first Read copies them from the
 * settings; a later Read overwrites the lot.
 */
#include "ads/AdIds.h"

#include "platform/content/Settings.h"

namespace ads {

std::string AdIds::AdmobBannerId;
std::string AdIds::AdmobNativeBannerId;
std::string AdIds::AdmobInterstitialId;
std::string AdIds::VistraAdId;
std::string AdIds::FBBanner;
std::string AdIds::FBInit;
std::string AdIds::FBNative;
std::string AdIds::FBRv;
std::string AdIds::propertyID;
std::string AdIds::MoreGamesURL;

void AdIds::Read(const platform::Settings& settings) {
  AdmobBannerId = settings.Value("AdmobBannerId");
  AdmobNativeBannerId = settings.Value("AdmobNativeBannerId");
  AdmobInterstitialId = settings.Value("AdmobInterstitialId");
  VistraAdId = settings.Value("VistraAdId");
  // These four have no setting behind them; clearing them keeps the result of Read independent of
  // what they held before.
  FBBanner.clear();
  FBInit.clear();
  FBNative.clear();
  FBRv.clear();
  propertyID = settings.Value("AnalyticsPropertyID");
  MoreGamesURL = settings.Value("MoreGamesUrl");
}

}  // namespace ads
