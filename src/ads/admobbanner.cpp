#include "ads/admobbanner.h"

#include "ads/Ads.h"

namespace ads {

// With no ad manager loaded (a scene started on its own) there is no banner to show or hide.
void admobbanner::OnEnabled() {
  if (Ads* ads = Ads::Calling.Get()) ads->Show_TopBanner();
}

void admobbanner::OnDisabled() {
  if (Ads* ads = Ads::Calling.Get()) ads->Remove_Banner();
}

}  // namespace ads
