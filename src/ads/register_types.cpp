/*
 * Binds the ad and analytics components to the string names that content uses. Each Component call
 * opens one type, and the calls chained to it add member pointers: Field for data, Op for methods
 * that an event list can run. The strings stand apart from the C++ names, so renaming a member
 * here leaves its string, and the content that uses it, as they were.
 */
#include "ads/register_types.h"

#include "ads/Ads.h"
#include "ads/AdmobScript.h"
#include "ads/Demo.h"
#include "ads/GoogleAnalytics.h"
#include "ads/NativeAdsController.h"
#include "ads/ShowAds.h"
#include "ads/admobbanner.h"
#include "platform/content/Registry.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace ads {

void register_types(platform::Registry& registry) {
  // Fields only: LogScreen and LogEvent take their text from code and are not offered as
  // operations. The static `instance` has no entry, since it belongs to the class and not to one
  // object.
  registry.Component<GoogleAnalytics>("GoogleAnalytics")
      .Field("propertyID", &GoogleAnalytics::propertyID)
      .Field("bundleID", &GoogleAnalytics::bundleID)
      .Field("appName", &GoogleAnalytics::appName)
      .Field("appVersion", &GoogleAnalytics::appVersion)
      .Field("screenRes", &GoogleAnalytics::screenRes)
      .Field("clientID", &GoogleAnalytics::clientID);
  // SmartBanner is a data member on this class and a method on AdmobScript, hence a Field here and
  // an Op there; each name is bound under its own component.
  registry.Component<Ads>("Ads")
      .Field("SmartBanner", &Ads::SmartBanner)
      .Field("TopBanner", &Ads::TopBanner)
      .Field("AmazonBuild", &Ads::AmazonBuild)
      .Field("PathOnStore", &Ads::PathOnStore)
      .Op("AndroidAds", &Ads::AndroidAds)
      .Op("Show_Ads", &Ads::Show_Ads)
      .Op("ShowAdmobAd", &Ads::ShowAdmobAd)
      .Op("ShowVistraAd", &Ads::ShowVistraAd)
      .Op("ShowVistraRewardedVideo", &Ads::ShowVistraRewardedVideo)
      .Op("Show_Rewarded_Ads", &Ads::Show_Rewarded_Ads)
      .Op("Show_TopBanner", &Ads::Show_TopBanner)
      .Op("Show_AdMobTopBanner", &Ads::Show_AdMobTopBanner)
      .Op("Show_NativeBanner", &Ads::Show_NativeBanner)
      .Op("ShowAdmobNative", &Ads::ShowAdmobNative)
      .Op("Remove_Banner", &Ads::Remove_Banner)
      .Op("RemoveAdmobNative", &Ads::RemoveAdmobNative)
      .Op("Show_Rating", &Ads::Show_Rating)
      .Op("More_Games", &Ads::More_Games)
      .Op("PrivacyPolicy", &Ads::PrivacyPolicy)
      .Op("OnRatePopUp", &Ads::OnRatePopUp)
      .Op("LogScreen", &Ads::LogScreen)
      .Op("RemoveAds", &Ads::RemoveAds);
  // Operations only. The banner methods go in pairs, an Init call and a shorter partner for the
  // same place, such as InitBannerTopLeft with BannerTL; BannerTest stands alone.
  registry.Component<AdmobScript>("AdmobScript")
      .Op("RequestInterstitial", &AdmobScript::RequestInterstitial)
      .Op("initAdmob", &AdmobScript::initAdmob)
      .Op("showInterstitial", &AdmobScript::showInterstitial)
      .Op("InitBannerTopLeft", &AdmobScript::InitBannerTopLeft)
      .Op("BannerTL", &AdmobScript::BannerTL)
      .Op("InitBannerTopRight", &AdmobScript::InitBannerTopRight)
      .Op("BannerTR", &AdmobScript::BannerTR)
      .Op("BannerTest", &AdmobScript::BannerTest)
      .Op("InitBannerTopCenter", &AdmobScript::InitBannerTopCenter)
      .Op("BannerTC", &AdmobScript::BannerTC)
      .Op("InitSmartBanner", &AdmobScript::InitSmartBanner)
      .Op("SmartBanner", &AdmobScript::SmartBanner)
      .Op("InitBannerBottomLeft", &AdmobScript::InitBannerBottomLeft)
      .Op("BannerBL", &AdmobScript::BannerBL)
      .Op("InitBannerBottomRight", &AdmobScript::InitBannerBottomRight)
      .Op("BannerBR", &AdmobScript::BannerBR)
      .Op("InitBannerBottomCenter", &AdmobScript::InitBannerBottomCenter)
      .Op("BannerBC", &AdmobScript::BannerBC);
  // These take no arguments, so a button can run them as they are. Note that OnEnle is the name
  // under which content reaches Show_Ads.
  registry.Component<ShowAds>("ShowAds")
      .Op("RewardedVideo", &ShowAds::RewardedVideo)
      .Op("OnEnle", &ShowAds::OnEnle)
      .Op("AdmobAd", &ShowAds::AdmobAd);
  // No fields or operations are needed: the component does its work in the enable and disable
  // hooks, so the name alone is enough. The same holds for NativeAdsController.
  registry.Component<admobbanner>("admobbanner");
  registry.Component<NativeAdsController>("NativeAdsController");
  // LogScreen is bound here as well as on Ads, each time to the method of its own class.
  registry.Component<Demo>("Demo")
      .Field("IndividualDropDown", &Demo::IndividualDropDown)
      .Field("InHouseDropDown", &Demo::InHouseDropDown)
      .Field("BannerDropDown", &Demo::BannerDropDown)
      .Field("RewardedvideoDropDown", &Demo::RewardedvideoDropDown)
      .Field("DevOpsDropDown", &Demo::DevOpsDropDown)
      .Field("BuildName", &Demo::BuildName)
      .Field("counter", &Demo::counter)
      .Op("LogScreen", &Demo::LogScreen)
      .Op("DropDownForIndividualAds", &Demo::DropDownForIndividualAds)
      .Op("DropDownForBanners", &Demo::DropDownForBanners)
      .Op("DropDownForRewardedvideos", &Demo::DropDownForRewardedvideos)
      .Op("DropDownForDevOps", &Demo::DropDownForDevOps);
}

}  // namespace ads
