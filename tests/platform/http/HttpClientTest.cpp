#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/log/Log.h"
#include "support/LoopbackServer.h"

namespace {

using testing_support::LoopbackServer;
using Clock = std::chrono::steady_clock;

// Polls as a frame would (every few ms) until `done` or `limit`; returns the
// longest single Poll call seen, the check that no frame waits on the network.
template <class Done>
Clock::duration PollUntil(platform::HttpClient& http, Done done, std::chrono::milliseconds limit) {
  Clock::duration longest{};
  const auto end = Clock::now() + limit;
  while (!done() && Clock::now() < end) {
    const auto t0 = Clock::now();
    http.Poll();
    longest = std::max(longest, Clock::now() - t0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return longest;
}

TEST(HttpClient, SeveralRequestsFlyAtOnceAndArriveAsBuilt) {
  LoopbackServer server;
  platform::HttpClient http(2000, 8);
  const std::vector<std::string> queries = {"?a=1&b=Level+Selection", "?cd=Fish%26Chips", "?z=185"};
  std::vector<platform::HttpClient::RequestId> ids;
  for (const auto& q : queries) ids.push_back(http.Get(server.Url() + q));
  EXPECT_EQ(http.InFlight(), 3u);
  for (auto id : ids) EXPECT_FALSE(http.Done(id));
  PollUntil(http, [&] { return http.InFlight() == 0; }, std::chrono::seconds(5));
  for (auto id : ids) EXPECT_TRUE(http.Done(id));
  auto got = server.Targets();
  std::sort(got.begin(), got.end());
  std::vector<std::string> want;
  for (const auto& q : queries) want.push_back("GET /collect" + q);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

// Refused, a server error and a server that never answers: each request ends
// (the last by its timeout), nothing is logged, and no Poll call waits.
TEST(HttpClient, FailuresEndQuietlyWithoutBlocking) {
  struct Case {
    const char* name;
    LoopbackServer::Mode mode;
    bool refuse;
  };
  for (const Case c : {Case{"refused", LoopbackServer::Mode::NoContent, true},
                       Case{"500", LoopbackServer::Mode::ServerError, false},
                       Case{"never answers", LoopbackServer::Mode::Silent, false}}) {
    SCOPED_TRACE(c.name);
    platform::LogCapture log;
    LoopbackServer server(c.mode);
    const std::string url = c.refuse ? "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusingPort()) + "/collect?v=1"
                                     : server.Url() + "?v=1";
    platform::HttpClient http(300, 8);
    const auto id = http.Get(url);
    ASSERT_NE(id, 0u);
    const auto t0 = Clock::now();
    const auto longest = PollUntil(http, [&] { return http.Done(id); }, std::chrono::seconds(5));
    EXPECT_TRUE(http.Done(id));
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(3));  // the 300 ms timeout, with room for a loaded machine
    EXPECT_LT(longest, std::chrono::milliseconds(100));
    EXPECT_TRUE(log.Entries().empty());
  }
}

TEST(HttpClient, BurstBeyondTheQueueDropsTheOldestQueuedAndSaysSoOnce) {
  platform::LogCapture log;
  LoopbackServer server(LoopbackServer::Mode::Silent);
  platform::HttpClient http(2000, 2, 3);
  std::vector<platform::HttpClient::RequestId> ids;
  for (int i = 0; i < 10; ++i) ids.push_back(http.Get(server.Url() + "?n=" + std::to_string(i)));
  EXPECT_EQ(http.InFlight(), 2u);
  EXPECT_EQ(http.Queued(), 3u);
  EXPECT_EQ(http.Dropped(), 5u);
  // The first two are on the wire; of the queued, the oldest five went.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(http.Done(ids[static_cast<std::size_t>(i)]), i >= 2 && i < 7) << i;
  EXPECT_EQ(log.Count("HTTP: more than 5 requests waiting; the oldest queued ones are dropped", platform::LogLevel::Warning), 1u);
  http.Get(server.Url() + "?n=10");
  EXPECT_EQ(log.Count("HTTP: more than 5 requests waiting; the oldest queued ones are dropped", platform::LogLevel::Warning), 1u);
}

TEST(HttpClient, EmptyOrForeignAddressesSendNothing) {
  LoopbackServer server;
  platform::HttpClient http(300, 4);
  EXPECT_EQ(http.Get(""), 0u);
  EXPECT_TRUE(http.Done(0));
  const auto file = http.Get("file:///etc/passwd");
  PollUntil(http, [&] { return http.Done(file); }, std::chrono::seconds(2));
  EXPECT_TRUE(http.Done(file));
  EXPECT_EQ(server.Count(), 0u);
}

// Transfers still on the wire when the client goes are closed with it (the
// sanitizer build checks that nothing leaks).
TEST(HttpClient, GoingWithRequestsInFlightReleasesThem) {
  LoopbackServer server(LoopbackServer::Mode::Silent);
  {
    platform::HttpClient http(5000, 4);
    for (int i = 0; i < 6; ++i) http.Get(server.Url() + "?n=" + std::to_string(i));
    PollUntil(http, [&] { return server.Count() >= 4; }, std::chrono::seconds(3));
    EXPECT_EQ(http.InFlight(), 4u);
  }
}

}  // namespace
