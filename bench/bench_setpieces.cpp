// The yard's set pieces in play: a frame of the chase with the thief car
// driving its laps (its path asked again twice a second), a frame of the
// catch with the runner on its route, and one path query of the kind the
// driver makes, across the yard round the block.
#include <benchmark/benchmark.h>

#include "data/PrefKeys.h"
#include "missions/AIDriver.h"
#include "missions/AIRunner.h"
#include "platform/navigation/NavigationService.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

namespace {

void BM_ChaseFrame(benchmark::State& state) {
  testing_support::TestEngine t;
  data::Activity.Set(0);
  t.engine().Scenes().LoadNow("Toolkit Yard");
  t.Seconds(3);
  auto* driver = t.Object("Missions/Thief Chase/Thief Car/Engine").GetComponent<missions::AIDriver>();
  for (auto _ : state) t.engine().Step(1.0 / 60.0);
  if (!driver->Driving()) state.SkipWithError("the thief car stopped while it was timed");
}

void BM_CatchFrame(benchmark::State& state) {
  testing_support::TestEngine t;
  data::Activity.Set(2);
  t.engine().Scenes().LoadNow("Toolkit Yard");
  t.Seconds(3);
  auto* runner = t.Object("Missions/Catch/Runner").GetComponent<missions::AIRunner>();
  for (auto _ : state) t.engine().Step(1.0 / 60.0);
  if (!runner->Running()) state.SkipWithError("the runner stopped while it was timed");
}

// From the chase's start to the far side of the block it circles.
void BM_DriverPathQuery(benchmark::State& state) {
  testing_support::TestEngine t;
  data::Activity.Set(0);
  t.engine().Scenes().LoadNow("Toolkit Yard");
  t.Frames(2);
  platform::NavPath path;
  path.corners.reserve(64);
  const platform::Vec3 from(-22, 0, 15), to(0, 0, 45);
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::CalculatePath(from, to, platform::kAllAreas, path));
  }
  if (path.corners.size() < 3) state.SkipWithError("no path round the block");
}

BENCHMARK(BM_ChaseFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatchFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriverPathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
