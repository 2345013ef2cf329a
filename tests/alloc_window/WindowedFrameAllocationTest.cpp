// A steady frame of the game in a window allocates nothing: the step, the
// gather, the OpenGL submission, and the UI drawn through Dear ImGui (HUD,
// markers, touch controls, the debug overlay's lines). Needs a display
// (scripts/test runs the tests under xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/hud/HudMarkerSystem.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Material.h"
#include "platform/render/RenderScene.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/draw/UiDrawer.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/Window.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

using namespace platform;

// The GL driver is unloaded at exit, so a sanitizer build would report its
// one-time allocations from an unknown module, past any suppression (the
// window's tests run the game with leak checks off for the same reason).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

TEST(WindowedFrameAllocation, ASteadyGamePlayFrameWithItsHudAllocatesNothing) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (scripts/test runs these under xvfb-run)";
  WindowConfig config;
  config.vsync = false;
  WindowFailure failure;
  std::string error;
  auto window = Window::Open(config, failure, error);
  ASSERT_TRUE(window) << error;
  testing_support::TestEngine t;
  prefs::SetInt("Activity", 0);  // the introduction: the walk step's marker on the HUD
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  MaterialLibrary materials(ZUMBREL_CONTENT_DIR);
  RenderGatherer gatherer(materials);
  RenderFrame frame;
  GlRenderer renderer;
  UiDrawer ui;
  ASSERT_TRUE(renderer.Init(ZUMBREL_CONTENT_DIR, error)) << error;
  ASSERT_TRUE(ui.Init(window->Handle(), window->Context(), ZUMBREL_CONTENT_DIR, error)) << error;
  Input& input = t.engine().GetService<Input>();
  DeviceInput devices(input, Bindings::Defaults());
  devices.SetMouseAsTouch(true);  // the touch controls are drawn too
  input.AddSource(devices);
  // The debug lines of every layer, as with the overlay's switches on.
  auto& draw = t.engine().GetService<DebugDraw>();
  for (DebugLayer layer : {DebugLayer::Gizmos, DebugLayer::Colliders, DebugLayer::Navigation, DebugLayer::Rays})
    draw.SetLayer(layer, true);
  // Walking, so the figure, the camera and the marker's distance change every frame.
  input.Script().SetAxis("Vertical", 1);
  const Vec2 screen(1280, 720);
  GatherOptions options;
  options.aspect = 1280.0f / 720.0f;
  auto frameOnce = [&] {
    t.Frames(1);
    gatherer.Gather(t.engine(), options, frame);
    for (const DebugSegment& s : draw.Segments()) gatherer.AddLine(frame, s.from, s.to, 0.03f, s.color, s.color);
    renderer.Render(frame, window->PixelWidth(), window->PixelHeight());
    ui.BeginFrame();
    ui.DrawCanvases(t.engine(), screen, {});
    ui.DrawTouchControls(devices.Touch());
    ui.EndFrame();
    gl::Finish();
  };
  for (int i = 0; i < 120; ++i) frameOnce();  // warm-up: buffers reach their size, the town is in
  long allocations = 0;
  for (int i = 0; i < 60; ++i) {
    testing_support::StartCountingAllocations();
    frameOnce();
    allocations += testing_support::StopCountingAllocations();
    window->Swap();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(renderer.Stats().drawCalls, 5) << "the frame drew the town";
  EXPECT_GT(ui.DrawnElements(), 100) << "and the HUD";
  input.RemoveSource(devices);
}
