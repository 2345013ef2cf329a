// The analytics hits of the shipped game, headless, from the splash through
// mission 0 as the scripted player plays it (with one pause on the way),
// received by an endpoint on the loopback interface: every screen title in
// the order the game sends them, each query byte for byte. Then the same
// road against an endpoint that refuses, one that answers only after 30 s
// and one that answers 500: no frame waits on the network, and the road's
// moments fall on the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Autoplay.h"
#include "ads/AdHooks.h"
#include "ads/GoogleAnalytics.h"
#include "platform/ads/AdProvider.h"
#include "platform/content/Settings.h"
#include "platform/engine/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/UiInput.h"
#include "support/LoopbackServer.h"
#include "support/Testing.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::EngineOptions;
using testing_support::LoopbackServer;
using testing_support::TempDir;
using testing_support::TestEngine;

struct Road {
  // The log lines that mark the road, with the frame each appeared in.
  std::vector<std::pair<std::string, std::uint64_t>> moments;
  double slowestFrame = 0;  // seconds of wall time of one Engine::Step
  double allFrames = 0;
  std::string clientId;
  bool finished = false;
};

bool Marks(const std::string& line) {
  return line.rfind("Autoplay", 0) == 0 || line.find("Activity") != std::string::npos ||
         line.rfind("House ad", 0) == 0;
}

// Plays the shipped game from the splash until mission 0 has completed;
// pauses once, two seconds into the
// mission, and resumes once the pause's ad has closed. `pace` sleeps between
// frames (never inside one) so that a loopback hit is answered before the
// next one leaves.
Road PlayMissionZero(const std::string& endpoint, std::chrono::microseconds pace) {
  TempDir dir;
  TestEngine t{EngineOptions{.dataDir = dir.Path()}};
  auto& settings = t.engine().GetSettings();
  settings.SetValue("AnalyticsEndpoint", endpoint);
  settings.SetValue("AnalyticsPropertyID", "UA-123456789-01");
  EXPECT_NE(t.engine().Scenes().LoadNow("Splash"), nullptr);
  app::Autoplayer player;
  auto& touch = t.engine().GetService<platform::UiInput>();
  Road road;
  std::size_t seen = 0;
  double startedAt = -1;
  enum { Playing, Paused, Resumed } pause = Playing;
  for (int f = 0; f < 60 * 90 && !road.finished; ++f) {
    const auto before = Clock::now();
    t.engine().Step(1.0 / 60.0);
    const double took = std::chrono::duration<double>(Clock::now() - before).count();
    road.slowestFrame = std::max(road.slowestFrame, took);
    road.allFrames += took;
    if (!road.finished) player.Step();
    const auto& entries = t.log().Entries();
    for (; seen < entries.size(); ++seen) {
      const std::string& line = entries[seen].text;
      if (!Marks(line)) continue;
      road.moments.emplace_back(line, platform::Time::FrameCount());
      if (line == "Mission 0 Activity Start") startedAt = platform::Time::UnscaledNow();
      if (line == "Mission 0 Activity Completed") road.finished = true;
    }
    if (pause == Playing && startedAt >= 0 && platform::Time::UnscaledNow() - startedAt > 2 &&
        !platform::FullScreenAdShowing()) {
      EXPECT_TRUE(touch.Touch(t.Object("HUD/Pause Button")).clicked);
      pause = Paused;
    } else if (pause == Paused && !platform::FullScreenAdShowing()) {
      EXPECT_TRUE(touch.Touch(t.Object("HUD/Pause/Resume")).clicked);
      pause = Resumed;
    }
    if (pace.count() > 0) std::this_thread::sleep_for(pace);
  }
  // A last title with an ampersand, through the hook, on the run's live component.
  ads::LogScreen("Fish & Chips");
  EXPECT_EQ(pause, Resumed);
  if (auto* ga = ads::GoogleAnalytics::instance.Get()) road.clientId = ga->clientID;
  // The hits still on the wire finish (or time out) on the frames that follow.
  auto* http = t.engine().FindService<platform::HttpClient>();
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (http && (http->InFlight() > 0 || http->Queued() > 0) && Clock::now() < until) {
    t.engine().Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(t.log().Texts(platform::LogLevel::Error).empty()) << t.log().Texts(platform::LogLevel::Error).front();
  for (const std::string& w : t.log().Texts(platform::LogLevel::Warning))
    EXPECT_EQ(w.find("http"), std::string::npos) << "nothing of the network is reported: " << w;
  return road;
}

TEST(AnalyticsRoad, TheShippedGameSendsEveryScreenTitleInOrderByteForByte) {
  LoopbackServer server;
  const Road road = PlayMissionZero(server.Url("/collect"), std::chrono::milliseconds(2));
  ASSERT_TRUE(road.finished);
  for (int i = 0; i < 500 && server.Count() < 6; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(road.clientId.empty());
  const std::string head = "GET /collect?v=1&ul=en-us&t=appview&sr=1280x720&an=1&a=448166238&tid=UA-123456789-01"
                           "&aid=1&cid=" + road.clientId + "&_u=.sB&av=" + std::string(ads::AppVersion()) +
                           "&_v=ma1b3&cd=";
  const std::string tail = "&qt=2500&z=185";
  const std::vector<std::string> want = {
      head + "Main+Menu" + tail,
      head + "Level+Selection" + tail,
      head + "Mission+0+Activity+Start" + tail,
      head + "Pause" + tail,
      head + "Mission+0+Activity+Completed" + tail,
      head + "Fish+%26+Chips" + tail,
  };
  EXPECT_EQ(server.Targets(), want);
}

TEST(AnalyticsRoad, ABadEndpointChangesNoFrameAndTheRoadEndsOnTime) {
  LoopbackServer good;
  const Road baseline = PlayMissionZero(good.Url("/collect"), {});
  ASSERT_TRUE(baseline.finished);
  LoopbackServer late(LoopbackServer::Mode::Late, std::chrono::seconds(30));
  LoopbackServer failing(LoopbackServer::Mode::ServerError);
  const struct {
    const char* name;
    std::string endpoint;
  } bad[] = {
      {"refusing", "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusingPort()) + "/collect"},
      {"answering after 30 s", late.Url("/collect")},
      {"answering 500", failing.Url("/collect")},
  };
  for (const auto& b : bad) {
    const Road road = PlayMissionZero(b.endpoint, {});
    // The same moments on the same frames: the game never waited for an answer.
    EXPECT_EQ(road.moments, baseline.moments) << b.name;
    // A frame that waited for the network would take the request timeout
    // (5 s) or the 30 s of the late endpoint; none comes near either.
    EXPECT_LT(road.slowestFrame, 2.0) << b.name;
    EXPECT_LT(road.allFrames, baseline.allFrames + 3.0) << b.name;
  }
  EXPECT_GE(late.Count(), 5u) << "the late endpoint saw the hits it never answered in time";
}

}  // namespace
