/*
 * Passes each configured action on to the ad manager, which must be loaded by then.
 */
#include "ads/ShowAds.h"

#include "ads/Ads.h"

namespace ads {

void ShowAds::RewardedVideo() { Ads::Calling->Show_Rewarded_Ads(); }
void ShowAds::OnEnle() { Ads::Calling->Show_Ads(); }
void ShowAds::AdmobAd() { Ads::Calling->ShowAdmobAd(); }

}  // namespace ads
