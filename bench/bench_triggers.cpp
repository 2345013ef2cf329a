// The trigger toolkit's volumes at work: one frame of one physics step in a
// field of 200 volumes (tagged volumes with conditional lists, carriers,
// turning volumes) crossed by 20 moving bodies, beside the same field whose
// boxes carry no toolkit component.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"
#include "support/VolumeField.h"

namespace {

void StepField(benchmark::State& state, bool toolkit) {
  testing_support::TestEngine t;
  const int volumes = static_cast<int>(state.range(0));
  const int bodies = static_cast<int>(state.range(1));
  t.Load(testing_support::VolumeField(volumes, bodies, toolkit));
  std::vector<platform::Transform*> shuttles;
  for (int b = 0; b < bodies; ++b) shuttles.push_back(&t.Object("Body " + std::to_string(b)).Node());
  t.Frames(300, platform::Clock::kFixedStep);  // the shuttles are spread along their runs
  for (auto _ : state) t.engine().Step(platform::Clock::kFixedStep);
  // What the steps did, and what they cost the heap (counted apart from the timing).
  double carriedSteps = 0;
  testing_support::StartCountingAllocations();
  for (int i = 0; i < 200; ++i) {
    t.engine().Step(platform::Clock::kFixedStep);
    for (platform::Transform* body : shuttles) carriedSteps += body->Parent() != nullptr;
  }
  const long allocations = testing_support::StopCountingAllocations();
  state.counters["volumes"] = volumes;
  state.counters["bodies"] = bodies;
  state.counters["bodies_carried"] = carriedSteps / 200;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / 200;
}

void BM_ToolkitVolumesStep(benchmark::State& state) { StepField(state, true); }
BENCHMARK(BM_ToolkitVolumesStep)->Args({200, 20})->Unit(benchmark::kMicrosecond);

void BM_BareVolumesStep(benchmark::State& state) { StepField(state, false); }
BENCHMARK(BM_BareVolumesStep)->Args({200, 20})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
