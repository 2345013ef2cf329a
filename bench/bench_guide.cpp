// The guide line in "Town East": one path query from the player's place to
// a target across the town, and a whole frame while the follower runs and the
// line is queried and redrawn toward a moving target (with the allocations
// per frame, which should be none), beside the same frame with the guide idle.
#include <benchmark/benchmark.h>

#include "navigation/GuideTown.h"
#include "navigation/PathManager.h"
#include "platform/navigation/NavigationService.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using namespace platform;

struct GuideTown {
  testing_support::TestEngine t;
  navigation::PathManager* guide = nullptr;
  Transform* goal = nullptr;
  explicit GuideTown(float followSpeed) {
    t.engine().Scenes().LoadNow("Town East");
    t.Load(guide_test::GuideBesideTown(followSpeed), LoadMode::Additive);
    guide = t.Object("Guide").GetComponent<navigation::PathManager>();
    goal = &t.Object("Goal").Node();
    t.Frames(1);
  }
};

void BM_GuidePathQueryAcrossTown(benchmark::State& state) {
  GuideTown town(0.5f);
  NavPath path;
  int frame = 0;
  for (auto _ : state) {
    const bool found = CalculatePath(guide_test::kHeroAt, guide_test::GoalAt(frame++), kAllAreas, path);
    benchmark::DoNotOptimize(found);
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
}

// One engine frame: the follower steps, the path is queried from the player
// to the moved target and the line redrawn on its node.
void BM_GuideLineFollowFrame(benchmark::State& state) {
  GuideTown town(0.5f);
  town.guide->FindPath();
  int frame = 0;
  auto step = [&] {
    town.goal->SetPosition(guide_test::GoalAt(frame++));
    town.t.Frames(1);
    if (!town.guide->IsFollowing()) {  // a long run ends now and then: start another
      town.guide->canFindPath = true;
      town.guide->FindPath();
    }
  };
  for (int warm = 0; warm < 120; ++warm) step();
  testing_support::StartCountingAllocations();
  for (auto _ : state) step();
  const long allocations = testing_support::StopCountingAllocations();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["line_points"] = town.guide->pathLine->PositionCount();
}

// The same frame with the guide line idle (no follower, the line faded): what
// the frame costs without the guide, to set BM_GuideLineFollowFrame against.
void BM_TownFrameGuideIdle(benchmark::State& state) {
  GuideTown town(0.5f);
  int frame = 0;
  auto step = [&] {
    town.goal->SetPosition(guide_test::GoalAt(frame++));
    town.t.Frames(1);
  };
  for (int warm = 0; warm < 120; ++warm) step();
  for (auto _ : state) step();
}

BENCHMARK(BM_GuidePathQueryAcrossTown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuideLineFollowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownFrameGuideIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
