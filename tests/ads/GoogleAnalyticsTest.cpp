/*
 * Runs the analytics component in a test engine and compares the requests it sends with what a
 * loopback server received. Settings go in first, then a scene with the component is loaded and
 * stepped one frame, which fills its fields. Hits are logged after that, and frames keep running
 * until the requests have landed and the server's record can be read. Client ids are also checked
 * without an engine, through the function that keeps them in a folder.
 */
#include "ads/GoogleAnalytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "ads/AdHooks.h"
#include "platform/content/Settings.h"
#include "platform/http/HttpClient.h"
#include "support/LoopbackServer.h"
#include "support/Testing.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::TestEngine;

// Runs frames (with a little wall time each, for the loopback endpoint)
// until `done` or five seconds.
template <class Done>
void FramesUntil(TestEngine& t, Done done) {
  // Running out of time is not reported: the loop just ends, so a caller has to check the outcome
  // itself afterwards.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < end) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The load and the first frame both happen here, so a test writes its settings before calling
// this.
ads::GoogleAnalytics& MakeAnalytics(TestEngine& t) {
  t.Load(R"({"scene": "Analytics", "objects": [{"name": "Analytics", "components": [{"type": "GoogleAnalytics"}]}]})");
  t.Frames(1);
  return *ads::GoogleAnalytics::instance.Get();
}

TEST(GoogleAnalytics, FirstFrameSetsEveryFieldAndKeepsTheClientId) {
  testing_support::TempDir dir;
  std::string first;
  // Each pass builds a new engine over the same folder, so the second can match the first only by
  // reading the stored id.
  for (int run = 0; run < 2; ++run) {
    TestEngine t({.dataDir = dir.Path()});
    t.engine().GetSettings().SetValue("AnalyticsPropertyID", "UA-12345-6");
    auto& ga = MakeAnalytics(t);
    EXPECT_EQ(ga.propertyID, "UA-12345-6");
    EXPECT_EQ(ga.bundleID, "1");
    EXPECT_EQ(ga.appName, "1");
    EXPECT_EQ(ga.appVersion, std::string(ads::AppVersion()));
    EXPECT_FALSE(ga.appVersion.empty());
    EXPECT_EQ(ga.screenRes, "1280x720");
    // The pattern is a lower-case version 4 UUID: the third group starts with 4, and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(ga.clientID, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << ga.clientID;
    if (run == 0) first = ga.clientID;
    else EXPECT_EQ(ga.clientID, first);  // made once, kept in the data folder
  }
}

TEST(GoogleAnalytics, DamagedClientIdFileIsReplacedByANewId) {
  testing_support::TempDir dir;
  // The temporary stream closes at the end of this statement, so the bad text is on disk before
  // the id is asked for.
  std::ofstream(dir.Path() + "/analytics-client-id") << "not an id &=\n";
  const std::string id = ads::ClientIdentifier(dir.Path());
  EXPECT_NE(id, "not an id &=");
  // An equal second answer shows that the replacement was written back. With an empty path, below,
  // two calls give two different ids.
  EXPECT_EQ(ads::ClientIdentifier(dir.Path()), id);
  EXPECT_NE(ads::ClientIdentifier(""), ads::ClientIdentifier(""));
}

TEST(GoogleAnalytics, HitsArriveByteForByteInTheTablesOrder) {
  LoopbackServer server;
  TestEngine t;
  t.engine().GetSettings().SetValue("AnalyticsEndpoint", server.Url("/collect"));
  t.engine().GetSettings().SetValue("AnalyticsPropertyID", "UA-1-1");
  auto& ga = MakeAnalytics(t);
  ga.clientID = "3f2a-B c";  // escaped as any text; hex and dashes pass unchanged
  ga.LogScreen("Level Selection");
  ga.LogScreen("Fish & Chips");  // two hits in one frame: two requests
  ga.LogEvent("Caf\xc3\xa9 Cat", "a/b");
  // No frame has run since the hits were logged, so each request starts inside its log call.
  EXPECT_EQ(t.engine().GetService<platform::HttpClient>().InFlight(), 3u);
  FramesUntil(t, [&] { return server.Count() == 3 && t.engine().GetService<platform::HttpClient>().InFlight() == 0; });
  const std::string head = "GET /collect?v=1&ul=en-us&t=";
  const std::string mid = "&sr=1280x720&an=1&a=448166238&tid=UA-1-1&aid=1&cid=3f2a-B+c&_u=.sB&av=" + ga.appVersion + "&_v=ma1b3&";
  // Escaping works byte by byte with lower-case hex: a space becomes +, & becomes %26, and the two
  // UTF-8 bytes of the accented letter become %c3%a9.
  std::vector<std::string> want = {
      head + "appview" + mid + "cd=Level+Selection&qt=2500&z=185",
      head + "appview" + mid + "cd=Fish+%26+Chips&qt=2500&z=185",
      head + "event" + mid + "ec=Caf%c3%a9+Cat&ea=a%2fb&qt=2500&z=185",
  };
  auto got = server.Targets();
  // Separate requests may arrive in any order, so both lists are sorted. Comparing them whole also
  // catches a lost or doubled hit.
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

TEST(GoogleAnalytics, EmptyEndpointSendsNothing) {
  TestEngine t;
  t.engine().GetSettings().SetValue("AnalyticsEndpoint", "");
  auto& ga = MakeAnalytics(t);
  ga.LogScreen("Main Menu");
  ga.LogEvent("a", "b");
  // Stronger than counting requests: without an endpoint the client service does not even exist.
  EXPECT_EQ(t.engine().FindService<platform::HttpClient>(), nullptr);
}

TEST(GoogleAnalytics, ASecondComponentGoesAtOnce) {
  TestEngine t;
  auto& ga = MakeAnalytics(t);
  t.Load(R"({"scene": "Other", "objects": [{"name": "Again", "components": [{"type": "GoogleAnalytics"}]}]})");
  t.Frames(2);
  EXPECT_EQ(ads::GoogleAnalytics::instance.Get(), &ga);  // kept across the load, the newcomer gone
}

// The hook the game calls: with no analytics object in the scenes, one is
// made, and its first hit carries every value.
TEST(GoogleAnalytics, TheHookReachesTheLiveComponent) {
  LoopbackServer server;
  TestEngine t;
  t.engine().GetSettings().SetValue("AnalyticsEndpoint", server.Url("/c"));
  t.Load(R"({"scene": "Empty", "objects": []})");
  ads::LogScreen("Pause");
  ASSERT_NE(ads::GoogleAnalytics::instance.Get(), nullptr);
  FramesUntil(t, [&] { return server.Count() == 1; });
  // Stops the test here when nothing arrived, since the next line reads the first element.
  ASSERT_EQ(server.Count(), 1u);
  const std::string hit = server.Targets()[0];
  EXPECT_NE(hit.find("t=appview&sr=1280x720&an=1&"), std::string::npos) << hit;
  EXPECT_NE(hit.find("&cd=Pause&qt=2500&z=185"), std::string::npos) << hit;
}

// A refusing, a silent and a failing endpoint: the frames go on, every hit's
// routine ends within the short timeout set here, nothing is logged.
TEST(GoogleAnalytics, ABadEndpointChangesNothing) {
  for (auto mode : {LoopbackServer::Mode::ServerError, LoopbackServer::Mode::Silent}) {
    for (bool refuse : {false, true}) {
      LoopbackServer server(mode);
      TestEngine t;
      const std::string url =
          refuse ? "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusingPort()) + "/c" : server.Url("/c");
      t.engine().GetSettings().SetValue("AnalyticsEndpoint", url);
      // Even five hits timing out one after another would take 1.5 s, well inside the five seconds
      // FramesUntil allows.
      t.engine().GetSettings().SetValue("HttpTimeoutMs", "300");
      auto& ga = MakeAnalytics(t);
      for (int i = 0; i < 5; ++i) ga.LogScreen("Hit " + std::to_string(i));
      auto& http = t.engine().GetService<platform::HttpClient>();
      EXPECT_EQ(http.TimeoutMs(), 300);
      // A hit can be waiting its turn instead of being in flight, so both counts must reach zero.
      FramesUntil(t, [&] { return http.InFlight() == 0 && http.Queued() == 0; });
      EXPECT_EQ(http.InFlight(), 0u);
      EXPECT_TRUE(t.log().Texts(platform::LogLevel::Warning).empty());
      EXPECT_TRUE(t.log().Texts(platform::LogLevel::Error).empty());
    }
  }
}

}  // namespace
