// The game-play scene: how long it takes to load with its environment, and
// what a frame of a running mission costs.
#include <benchmark/benchmark.h>

#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

namespace {

// From the load request to both scenes live, headless (frames of 1/60 s).
void BM_LoadGamePlayWithEnvironment(benchmark::State& state) {
  for (auto _ : state) {
    testing_support::TestEngine t;
    platform::prefs::SetInt("Activity", 5);
    auto op = t.engine().Scenes().LoadAsync("Game Play");
    while (!op->isDone) t.engine().Step(1.0 / 60.0);
    while (t.engine().Scenes().Loaded().size() < 2) t.engine().Step(1.0 / 60.0);
    benchmark::DoNotOptimize(t.engine().Scenes().Active());
  }
}

void BM_RunningMissionFrame(benchmark::State& state) {
  testing_support::TestEngine t;
  platform::prefs::SetInt("Activity", 5);
  t.engine().Scenes().LoadNow("Game Play");
  t.Frames(90);
  for (auto _ : state) t.engine().Step(1.0 / 60.0);
}

BENCHMARK(BM_LoadGamePlayWithEnvironment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningMissionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
