#include "ads/register_types.h"

#include "ads/GoogleAnalytics.h"
#include "platform/content/Registry.h"

namespace ads {

void register_types(platform::Registry& registry) {
  registry.Component<GoogleAnalytics>("GoogleAnalytics")
      .Field("propertyID", &GoogleAnalytics::propertyID)
      .Field("bundleID", &GoogleAnalytics::bundleID)
      .Field("appName", &GoogleAnalytics::appName)
      .Field("appVersion", &GoogleAnalytics::appVersion)
      .Field("screenRes", &GoogleAnalytics::screenRes)
      .Field("clientID", &GoogleAnalytics::clientID);
}

}  // namespace ads
