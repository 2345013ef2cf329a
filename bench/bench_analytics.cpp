// The analytics hit on the frame: LogScreen builds the address and hands the
// GET to the HTTP client; the frame then only polls.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
