// A frame with a director playing a looping timeline of 20 tracks, and a
// frame of the shipped "Stage" in the middle of its cutscene, headless.
#include <benchmark/benchmark.h>

#include "platform/scene/SceneManager.h"
#include "platform/timeline/Director.h"
#include "support/AllocationCounter.h"
#include "support/TimelineStage.h"

namespace {

void BM_TimelineFrame(benchmark::State& state) {
  testing_support::TimelineStage stage;
  stage.t.Seconds(4.5);
  testing_support::StartCountingAllocations();
  long frames = 0;
  for (auto _ : state) {
    stage.t.Frames(1);
    ++frames;
  }
  const long allocations = testing_support::StopCountingAllocations();
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_TimelineFrame)->Unit(benchmark::kMicrosecond);

// The whole scene's frame (physics, the follower's walk, animators, camera
// rig) while the cutscene plays; its time is set back from 8 s to 3 s so the
// cutscene never ends.
void BM_StageCutsceneFrame(benchmark::State& state) {
  testing_support::TestEngine t;
  t.engine().Scenes().LoadNow("Stage");
  auto* director = t.Object("Cutscene").GetComponent<platform::Director>();
  while (director->Time() < 3) t.Frames(1);
  testing_support::StartCountingAllocations();
  long frames = 0;
  for (auto _ : state) {
    t.Frames(1);
    ++frames;
    if (director->Time() > 8) director->SetTime(3);
  }
  const long allocations = testing_support::StopCountingAllocations();
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_StageCutsceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
