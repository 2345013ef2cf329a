// Launch to the first frame of mission 0, headless, as the scripted player
// presses the buttons: the splash's 6 s, the main menu, the level selector
// and the loading screens all run frame by frame with no waiting, so the time
// is the work of every one of those frames (most of them near-empty) plus the
// loads of the three front-end scenes, "Game Play" and its environment.
#include <benchmark/benchmark.h>

#include "Autoplay.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

namespace {

void BM_SplashToFirstMissionFrame(benchmark::State& state) {
  long frames = 0;
  for (auto _ : state) {
    testing_support::TestEngine t;
    app::Autoplayer player;
    if (!t.engine().Scenes().LoadNow("Splash")) state.SkipWithError("no Splash scene");
    int f = 0;
    for (; f < 60 * 30 && !t.engine().Scenes().Find("Game Play"); ++f) {
      t.Frames(1);
      player.Step();
    }
    t.Frames(1);  // the mission's first frame
    if (!t.log().Contains("Mission 0 Activity Start")) state.SkipWithError("mission 0 did not start");
    frames += f + 1;
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_SplashToFirstMissionFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
