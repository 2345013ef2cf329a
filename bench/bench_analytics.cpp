// The analytics hit on the frame: LogScreen builds the address and hands the
// GET to the HTTP client; the frame then only polls.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ads/GoogleAnalytics.h"
#include "platform/content/Settings.h"
#include "platform/http/HttpClient.h"
#include "support/LoopbackServer.h"
#include "support/Testing.h"

namespace {

using testing_support::LoopbackServer;

ads::GoogleAnalytics& MakeAnalytics(testing_support::TestEngine& t, const std::string& endpoint) {
  t.engine().GetSettings().SetValue("AnalyticsEndpoint", endpoint);
  t.engine().GetSettings().SetValue("HttpMaxInFlight", "8");
  t.Load(R"({"scene": "Analytics", "objects": [{"name": "Analytics", "components": [{"type": "GoogleAnalytics"}]}]})");
  t.Frames(1);
  return *ads::GoogleAnalytics::instance.Get();
}

// One LogScreen: the query built and the request queued (a silent endpoint,
// so the queue stays full and each hit also drops the oldest queued one).
void BM_LogScreen(benchmark::State& state) {
  LoopbackServer server(LoopbackServer::Mode::Silent);
  testing_support::TestEngine t;
  auto& ga = MakeAnalytics(t, server.Url("/collect"));
  for (auto _ : state) ga.LogScreen("Level Selection");
  state.counters["dropped"] = static_cast<double>(t.engine().GetService<platform::HttpClient>().Dropped());
}
BENCHMARK(BM_LogScreen)->Unit(benchmark::kMicrosecond);

// A frame of an empty scene with 0 or 1000 hits outstanding against an
// endpoint that never answers: the frame's time should not change.
void BM_FrameWithHitsOutstanding(benchmark::State& state) {
  LoopbackServer server(LoopbackServer::Mode::Silent);
  testing_support::TestEngine t;
  t.engine().GetSettings().SetValue("HttpTimeoutMs", "60000");
  auto& ga = MakeAnalytics(t, server.Url("/collect"));
  for (long i = 0; i < state.range(0); ++i) ga.LogScreen("Hit");
  t.Frames(2);
  for (auto _ : state) t.Frames(1);
  state.counters["in_flight"] = static_cast<double>(t.engine().GetService<platform::HttpClient>().InFlight());
}
BENCHMARK(BM_FrameWithHitsOutstanding)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A frame that sends one hit to an endpoint that answers at once (the
// request built, handed off, and started by the frame's poll), against
// BM_FrameWithHitsOutstanding/0, the same frame sending nothing.
void BM_FrameSendingOneHit(benchmark::State& state) {
  LoopbackServer server;
  testing_support::TestEngine t;
  auto& ga = MakeAnalytics(t, server.Url("/collect"));
  for (auto _ : state) {
    ga.LogScreen("Level Selection");
    t.Frames(1);
  }
  state.counters["dropped"] = static_cast<double>(t.engine().GetService<platform::HttpClient>().Dropped());
}
BENCHMARK(BM_FrameSendingOneHit)->Unit(benchmark::kMicrosecond);

// 1 000 frames against a slow endpoint (it answers after half a second):
// with 0 hits, or with one hit every frame, so 1 000 hits in all, most of
// them waiting on the endpoint or dropped from the bounded queue.
void BM_ThousandFramesAgainstASlowEndpoint(benchmark::State& state) {
  LoopbackServer server(LoopbackServer::Mode::Late, std::chrono::milliseconds(500));
  testing_support::TestEngine t;
  auto& ga = MakeAnalytics(t, server.Url("/collect"));
  const bool send = state.range(0) != 0;
  for (auto _ : state) {
    if (send) ga.LogScreen("Hit");
    t.Frames(1);
  }
  auto& http = t.engine().GetService<platform::HttpClient>();
  state.counters["in_flight"] = static_cast<double>(http.InFlight());
  state.counters["dropped"] = static_cast<double>(http.Dropped());
}
BENCHMARK(BM_ThousandFramesAgainstASlowEndpoint)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
