// Usage hits to a web collection endpoint speaking the Measurement Protocol
// (version 1): one HTTP GET per hit with every value in the query, no
// response read and no retry. The endpoint ("AnalyticsEndpoint") and the
// property ("AnalyticsPropertyID") are settings; an empty endpoint sends
// nothing. One component for the whole run, kept across scene changes.
#pragma once

#include <string>
#include <string_view>

#include "platform/http/HttpClient.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace ads {

class GoogleAnalytics : public platform::Behaviour {
 public:
  std::string propertyID;
  std::string bundleID;
  std::string appName;
  std::string appVersion;
  static platform::Ref<GoogleAnalytics> instance;
  std::string screenRes;
  std::string clientID;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // Sets the fields the first frame sets (the hooks call it when they make
  // the component themselves, so that their first hit is complete).
  void TakeValues();
  void LogScreen(std::string_view title);
  void LogEvent(std::string_view titleCat, std::string_view titleAction);

  // The address of a hit, without sending it.
  std::string ScreenQuery(std::string_view title) const;
  std::string EventQuery(std::string_view titleCat, std::string_view titleAction) const;

 private:
  std::string QueryStart(std::string_view hitType) const;
  void Send(std::string url);
  platform::Routine Process(platform::HttpClient::RequestId www);
};

// The application's version, from the build.
std::string_view AppVersion();
// The client identifier kept in `dataDir` (made once, a random UUID); with no
// data folder, a random one for this run.
std::string ClientIdentifier(const std::string& dataDir);

}  // namespace ads
