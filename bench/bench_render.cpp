// Drawing a "Game Play" frame: the CPU cost of gathering it (culling,
// batching), and, under a display (xvfb-run gives Mesa's software renderer),
// the whole frame submitted to OpenGL with the HUD: draw calls, triangles,
// frames per second at 1280x720, and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/hud/HudMarkerSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/RenderScene.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/draw/UiDrawer.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/Window.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

// Game Play with mission 1 running in its town, a second in.
struct GamePlay {
  testing_support::TestEngine t;
  platform::MaterialLibrary materials{ZUMBREL_CONTENT_DIR};
  // Members are built in the order they are declared, so the materials must stay above the
  // gatherer that is constructed from them.
  platform::RenderGatherer gatherer{materials};
  platform::RenderFrame frame;
  GamePlay() {
    // The mission is picked before the load, so the scene already finds it when it starts up.
    platform::prefs::SetInt("Activity", 1);
    t.engine().Scenes().LoadNow("Game Play");
    t.Frames(60);
  }
};

// The engine is not stepped inside the loop, so every pass gathers the same still moment; this
// needs no window or GL context.
void BM_GatherGamePlayFrame(benchmark::State& state) {
  GamePlay g;
  platform::GatherOptions options;
  options.alpha = 0.5f;
  // Untimed passes into the same frame object let its buffers grow first, so the count below shows
  // the steady state.
  for (int i = 0; i < 3; ++i) g.gatherer.Gather(g.t.engine(), options, g.frame);
  long allocations = 0;
  for (auto _ : state) {
    testing_support::StartCountingAllocations();
    g.gatherer.Gather(g.t.engine(), options, g.frame);
    allocations += testing_support::StopCountingAllocations();
  }
  state.counters["batches"] = static_cast<double>(g.frame.batches.size());
  state.counters["instances"] = static_cast<double>(g.frame.instances.size());
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_DrawGamePlayFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  platform::WindowConfig config;
  // With vsync on, the swap could wait for the screen's refresh and the frame rate would measure
  // the display instead of the drawing.
  config.vsync = false;
  platform::WindowFailure failure;
  std::string error;
  // Opened before the renderer and the UI drawer, which need its GL context, and declared before
  // them so that it is destroyed after them.
  auto window = platform::Window::Open(config, failure, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  GamePlay g;
  platform::GlRenderer renderer;
  platform::UiDrawer ui;
  // The UI is not initialised if the renderer fails, so the error text still belongs to the step
  // that failed.
  if (!renderer.Init(ZUMBREL_CONTENT_DIR, error) || !ui.Init(window->Handle(), window->Context(), ZUMBREL_CONTENT_DIR, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const platform::Vec2 screen(1280, 720);
  platform::GatherOptions options;
  options.aspect = 1280.0f / 720.0f;
  auto draw = [&] {
    g.gatherer.Gather(g.t.engine(), options, g.frame);
    renderer.Render(g.frame, window->PixelWidth(), window->PixelHeight());
    ui.BeginFrame();
    ui.DrawCanvases(g.t.engine(), screen, {});
    ui.EndFrame();
    // GL may only queue commands; waiting for them to complete puts the actual rendering inside
    // the measured time.
    gl::Finish();
  };
  for (int i = 0; i < 5; ++i) draw();
  long allocations = 0;
  for (auto _ : state) {
    testing_support::StartCountingAllocations();
    draw();
    allocations += testing_support::StopCountingAllocations();
    // The swap is timed with the frame, but its allocations stay out of the count.
    window->Swap();
  }
  state.counters["drawCalls"] = renderer.Stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.Stats().triangles);
  state.counters["uiElements"] = static_cast<double>(ui.DrawnElements());
  // A rate counter is divided by the elapsed seconds: 300 iterations in 2 s report 150.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetLabel(window->Renderer());
}

BENCHMARK(BM_GatherGamePlayFrame)->Unit(benchmark::kMicrosecond);
// Wall-clock time is used because rendering can run outside this thread, where its CPU time would
// miss it.
BENCHMARK(BM_DrawGamePlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
