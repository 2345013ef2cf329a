// The game-play scene: how long it takes to load with its environment, and
// what a frame of a running mission costs.
#include <benchmark/benchmark.h>

#include "missions/Activity.h"
#include "missions/ActivityManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"
#include "ui/UIManager.h"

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

// One frame of mission 5 ("Follow the thief") running on foot in Town East:
// the player, the camera rig, the HUD fade and markers, the environment. The
// mission's own timer would end it after 4 s of play; it is held off, so
// every timed frame is one of the running mission, never of its end panel.
void BM_RunningMissionFrame(benchmark::State& state) {
  testing_support::TestEngine t;
  platform::prefs::SetInt("Activity", 5);
  t.engine().Scenes().LoadNow("Game Play");
  t.Frames(90);  // the environment is in and the start events have run
  missions::ActivityManager* manager = missions::ActivityManager::Instance().Get();
  missions::Activity* mission = manager ? manager->currentActivity.Get() : nullptr;
  if (!mission || mission->Owner().Name() != "Mission 5") {
    state.SkipWithError("mission 5 is not running");
    return;
  }
  mission->StopAllRoutines();  // the pending completion
  ui::UIManager* hud = ui::UIManager::Instance().Get();
  for (auto _ : state) t.engine().Step(1.0 / 60.0);
  if (!hud || hud->MissionCompletePanel->ActiveSelf() || hud->isFocus)
    state.SkipWithError("the mission ended while it was timed");
}

BENCHMARK(BM_LoadGamePlayWithEnvironment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningMissionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
