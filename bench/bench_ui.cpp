// Cost of the UI and tween systems in steady play: one tween phase with 200
// running tweens, and one touch hit-tested through a canvas of buttons.
// (That neither allocates is checked by tests/platform/tween/SteadyAllocationTest.)
#include <benchmark/benchmark.h>

#include <string>

#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "support/Testing.h"

namespace {

using namespace platform;

// 200 tweens of the four common kinds, all repeating so none ever finishes.
void BM_TweenPhase200(benchmark::State& state) {
  testing_support::TestEngine t;
  constexpr int kCount = 200;
  for (int i = 0; i < kCount; ++i) {
    GameObject& go = t.engine().CreateObject("T" + std::to_string(i));
    Tween tween;
    tween.id = i % 2 ? "Positive" : "Negative";
    tween.duration = 0.5f + 0.01f * static_cast<float>(i);
    tween.loops = -1;
    tween.loopType = LoopType::Yoyo;
    tween.ease = i % 3 ? Ease::OutBack : Ease::InOutSine;
    switch (i % 4) {
      case 0: tween.kind = TweenKind::Move; tween.to = {{0, 50, 0, 0}, 3}; break;
      case 1: tween.kind = TweenKind::Scale; tween.to = {{2, 2, 2, 0}, 3}; break;
      case 2:
        go.AddComponent<CanvasGroup>();
        tween.kind = TweenKind::Fade;
        tween.to = {{0, 0, 0, 0}, 1};
        break;
      default:
        go.AddComponent<UiRect>();
        go.AddComponent<Image>();
        tween.kind = TweenKind::Color;
        tween.to = {{1, 0, 0, 1}, 4};
        break;
    }
    auto& animation = go.AddComponent<TweenAnimation>();
    animation.tweens.push_back(std::move(tween));
    animation.RestartAll();
  }
  t.Frames(2);  // values captured, deltas set
  auto& system = t.engine().GetService<TweenSystem>();
  for (auto _ : state) system.OnTweens();
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenPhase200);

// A 10x6 grid of buttons under a panel and a canvas group; the touch lands
// on the last button tested, the worst case of the topmost-first search.
void BM_PointerClickGrid(benchmark::State& state) {
  testing_support::TestEngine t;
  GameObject& canvas = t.engine().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = t.engine().CreateObject("Panel");
  panel.Node().SetParent(&canvas.Node(), false);
  panel.AddComponent<CanvasGroup>();
  long clicks = 0;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 10; ++col) {
      GameObject& b = t.engine().CreateObject("B");
      b.Node().SetParent(&panel.Node(), false);
      auto& rect = b.AddComponent<UiRect>();
      rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
      rect.anchoredPosition = {static_cast<float>(col * 120 + 10), static_cast<float>(row * 110 + 10)};
      rect.size = {100, 90};
      b.AddComponent<Image>();
      b.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
    }
  auto& ui = t.engine().GetService<UiInput>();
  ui.PointerClick({50, 50});  // buffers reach their size
  for (auto _ : state) benchmark::DoNotOptimize(ui.PointerClick({50, 50}));
  if (clicks == 0) state.SkipWithError("the touch clicked nothing");
}
BENCHMARK(BM_PointerClickGrid);

}  // namespace

BENCHMARK_MAIN();
