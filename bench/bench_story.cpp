// The story played by the scripted player, headless and as fast as the
// machine runs it.
//
// BM_WholeStory: a fresh installation from the splash through missions 0-9;
// `sim_per_wall` is simulated seconds per wall-clock second (the aim is at
// least 100, i.e. 100 simulated minutes per wall minute), `sim_min_per_wall_s`
// the same in simulated minutes per wall second.
//
// BM_Mission/N: mission N from its start to its completion, frame by frame:
// the engine's frame (`frame_us` mean over all, loads included;
// `frame_max_us`; `steady_us` mean over the steady frames), the scripted
// player's share (`bot_us`), and the heap allocations of the steady frames
// (every frame from 3 s after the start on which the log stayed quiet for a
// second before: `alloc_frames` frames allocated, `allocs` in all; the frame
// a mission step begins on, with its new guide line, counts among them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "Autoplay.h"
#include "data/PrefKeys.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool Completed(const platform::LogCapture& log, int mission) {
  return log.Contains("Mission " + std::to_string(mission) + " Activity Completed");
}

void BM_WholeStory(benchmark::State& state) {
  for (auto _ : state) {
    testing_support::TempDir dir;
    testing_support::TestEngine t{testing_support::EngineOptions{.dataDir = dir.Path()}};
    t.engine().Scenes().LoadNow("Splash");
    app::Autoplayer player;
    int frames = 0;
    const auto start = Clock::now();
    for (; frames < 60 * 60 * 40 && !Completed(t.log(), 9); ++frames) {
      t.Frames(1);
      player.Step();
    }
    const double wall = Seconds(Clock::now() - start);
    if (!Completed(t.log(), 9)) {
      state.SkipWithError("the story did not reach the end of mission 9");
      return;
    }
    const double simulated = frames / 60.0;
    state.counters["sim_s"] = simulated;
    state.counters["wall_s"] = wall;
    state.counters["sim_per_wall"] = simulated / wall;
    state.counters["sim_min_per_wall_s"] = simulated / 60.0 / wall;
  }
}

void BM_Mission(benchmark::State& state) {
  const int mission = static_cast<int>(state.range(0));
  for (auto _ : state) {
    testing_support::TestEngine t;
    data::Activity.Set(mission);
    data::EnironmentIndex.Set(mission == 1 || mission == 9 ? 1 : 0);
    t.engine().Scenes().LoadNow("Game Play");
    app::Autoplayer player;
    double engineSeconds = 0, botSeconds = 0, worst = 0, steadySeconds = 0;
    int frames = 0, allocFrames = 0, steadyFrames = 0;
    long allocs = 0;
    std::size_t logLines = 0;
    int quietFrames = 0;  // frames since the log last spoke (a step, a scene, a panel)
    for (; frames < 60 * 60 * 4 && !Completed(t.log(), mission); ++frames) {
      const bool steady = frames > 3 * 60 && quietFrames > 60;
      if (steady) testing_support::StartCountingAllocations();
      const auto a = Clock::now();
      t.Frames(1);
      const auto b = Clock::now();
      player.Step();
      const auto c = Clock::now();
      if (steady) {
        const long n = testing_support::StopCountingAllocations();
        allocs += n;
        allocFrames += n > 0 ? 1 : 0;
        steadySeconds += Seconds(b - a);
        ++steadyFrames;
      }
      engineSeconds += Seconds(b - a);
      botSeconds += Seconds(c - b);
      worst = std::max(worst, Seconds(b - a));
      const std::size_t lines = t.log().Entries().size();
      quietFrames = lines == logLines ? quietFrames + 1 : 0;
      logLines = lines;
    }
    if (!Completed(t.log(), mission)) {
      state.SkipWithError("the scripted player did not complete the mission");
      return;
    }
    state.counters["sim_s"] = frames / 60.0;
    state.counters["frame_us"] = engineSeconds / frames * 1e6;
    state.counters["frame_max_us"] = worst * 1e6;
    state.counters["steady_us"] = steadyFrames > 0 ? steadySeconds / steadyFrames * 1e6 : 0;
    state.counters["bot_us"] = botSeconds / frames * 1e6;
    state.counters["alloc_frames"] = allocFrames;
    state.counters["allocs"] = static_cast<double>(allocs);
  }
}

BENCHMARK(BM_WholeStory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Mission)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
