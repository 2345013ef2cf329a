/*
 * Swaps two ad views as the component goes on and off, each time removing one before asking for
 * the other.
 */
#include "ads/NativeAdsController.h"

#include "ads/Ads.h"

namespace ads {

void NativeAdsController::OnEnabled() {
  Ads* ads = Ads::Calling.Get();
  if (!ads) return;
  ads->Remove_Banner();
  ads->ShowAdmobNative();
}

void NativeAdsController::OnDisabled() {
  Ads* ads = Ads::Calling.Get();
  if (!ads) return;
  ads->RemoveAdmobNative();
  ads->Show_TopBanner();
}

}  // namespace ads
