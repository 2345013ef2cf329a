// A frame with a director playing a looping timeline of 20 tracks, headless.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
