/*
 * Maps the option numbers of the test panel's dropdowns to calls on the ad manager; numbers
 * without a case do nothing. Ads::Calling and the dropdown a handler reads must be set before that
 * handler runs.
 */
#include "ads/Demo.h"

#include <string>

#include "ads/Ads.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace ads {

void Demo::OnFirstFrame() {
  BuildName->SetText(Ads::Calling->AmazonBuild ? "Amazon Build" : "Android Build");
  // Opens the gate that OnRatePopUp checks, so the rating prompt can appear while this panel is in
  // use.
  Ads::AdsStatus(true);
}

void Demo::LogScreen() {
  // Counted up before use, so the first message ends in 1.
  counter = counter + 1;
  Ads::Calling->LogScreen("Test Msg : " + std::to_string(counter));
}

void Demo::DropDownForIndividualAds() {
  switch (IndividualDropDown->Value()) {
    case 1: Ads::Calling->ShowAdmobAd(); break;
    case 3: Ads::Calling->ShowVistraAd(); break;
    default: break;
  }
}

void Demo::DropDownForBanners() {
  switch (BannerDropDown->Value()) {
    case 0: Ads::Calling->Remove_Banner(); break;
    case 2: Ads::Calling->Show_AdMobTopBanner(); break;
    case 4: Ads::Calling->ShowAdmobNative(); break;
    default: break;
  }
}

void Demo::DropDownForRewardedvideos() {
  if (RewardedvideoDropDown->Value() == 1) Ads::Calling->ShowVistraRewardedVideo();
}

void Demo::DropDownForDevOps() {
  switch (DevOpsDropDown->Value()) {
    case 0: Ads::AdsStatus(true); break;
    // Set back as a player's choice would be: the change is reported, and option 0 runs.
    case 1: DevOpsDropDown->SetValue(0); break;
    case 2: Ads::Calling->Show_Rating(); break;
    case 3: Ads::Calling->More_Games(); break;
    case 4: Ads::Calling->OnRatePopUp(); break;
    default: break;
  }
}

}  // namespace ads
