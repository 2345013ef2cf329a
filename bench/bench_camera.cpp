// Cost of the camera rig and the HUD markers in steady play: one brain update
// over 10 virtual cameras (while blending and shaking, too), whole frames
// with the rig in its phases, and one projection of 20 HUD markers. Heap allocations per update are reported as
// the "allocs" counter; steady play needs 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraRig.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/hud/HudMarker.h"
#include "platform/hud/HudMarkerProjector.h"
#include "platform/hud/HudMarkerSystem.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"



namespace {

using namespace platform;

struct RigScene {
  testing_support::TestEngine t;
  CameraBrain* brain = nullptr;
  Camera* camera = nullptr;
  std::vector<VirtualCamera*> cameras;
  std::vector<Transform*> targets;
  ImpulseSource* shaker = nullptr;

  RigScene() {
    GameObject& main = t.engine().CreateObject("Main Camera");
    main.SetTag(kMainCameraTag);
    camera = &main.AddComponent<Camera>();
    brain = &main.AddComponent<CameraBrain>();
    brain->updateMethod = CameraUpdateMethod::Manual;
    brain->defaultBlend = {BlendStyle::Custom, 1e9f, {{{0, 0}, {0.3f, 0.6f, 1, 1}, {1, 1}}, CurveInterpolation::Hermite}};
    for (int i = 0; i < 10; ++i) {
      GameObject& target = t.engine().CreateObject("Target" + std::to_string(i));
      target.Node().SetPosition({static_cast<float>(i) * 3, 0, 0});
      targets.push_back(&target.Node());
      GameObject& go = t.engine().CreateObject("Cam" + std::to_string(i));
      VirtualCamera* v = nullptr;
      if (i < 2) {
        auto& orbit = go.AddComponent<OrbitCamera>();
        orbit.horizontalAxis.inputValue = 0.3f;
        orbit.horizontalAxis.accelTime = 0.2f;
        orbit.verticalAxis.inputValue = 0.1f;
        v = &orbit;
      } else {
        v = &go.AddComponent<VirtualCamera>();
        v->lookAt = &target.Node();
        v->lookAtOffset = {0, 1.5f, 0};
        v->aimDamping = 0.3f;
        v->followSpace = static_cast<FollowSpace>(i % 3);
      }
      v->follow = &target.Node();
      v->followDamping = 0.5f;
      v->priority = i;
      cameras.push_back(v);
    }
    shaker = &t.engine().CreateObject("Shaker").AddComponent<ImpulseSource>();
    shaker->duration = 1e9f;
    t.Frames(2);
    // A first view, so that later changes blend instead of cutting.
    brain->ManualUpdate();
  }

  void MoveTargets(float phase) {
    for (std::size_t i = 0; i < targets.size(); ++i)
      targets[i]->SetPosition({static_cast<float>(i) * 3 + phase, 0, phase * 0.5f});
  }
};

void RunBrain(benchmark::State& state, bool blendAndShake) {
  RigScene scene;
  if (blendAndShake) {
    // A blend that never ends (huge duration) and four impulses that never fade.
    scene.cameras[3]->priority = 100;
    scene.brain->ManualUpdate();
    for (int i = 0; i < 4; ++i) scene.shaker->GenerateImpulse();
  }
  float phase = 0;
  testing_support::StartCountingAllocations();
  for (auto _ : state) {
    phase += 0.01f;
    scene.MoveTargets(phase);
    scene.brain->ManualUpdate();
    benchmark::DoNotOptimize(scene.brain->Output());
  }
  const long allocations = testing_support::StopCountingAllocations();
  if (blendAndShake && !scene.brain->IsBlending()) state.SkipWithError("the blend ended");
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_BrainUpdate10Cameras(benchmark::State& state) { RunBrain(state, false); }
void BM_BrainUpdate10CamerasBlendingAndShaking(benchmark::State& state) { RunBrain(state, true); }
BENCHMARK(BM_BrainUpdate10Cameras);
BENCHMARK(BM_BrainUpdate10CamerasBlendingAndShaking);

// A whole headless frame with the brain in its late phase and one in smart
// mode: the rig's phases as the engine runs them.
void RunFrames(benchmark::State& state, CameraUpdateMethod method) {
  RigScene scene;
  scene.brain->updateMethod = method;
  scene.t.Frames(2);
  float phase = 0;
  testing_support::StartCountingAllocations();
  for (auto _ : state) {
    phase += 0.01f;
    scene.MoveTargets(phase);
    scene.t.Frames(1);
  }
  const long allocations = testing_support::StopCountingAllocations();
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
void BM_FrameLateUpdate10Cameras(benchmark::State& state) { RunFrames(state, CameraUpdateMethod::LateUpdate); }
void BM_FrameSmartUpdate10Cameras(benchmark::State& state) { RunFrames(state, CameraUpdateMethod::SmartUpdate); }
BENCHMARK(BM_FrameLateUpdate10Cameras);
BENCHMARK(BM_FrameSmartUpdate10Cameras);

// 20 markers around the player, some on screen, some behind.
void BM_HudProject20Markers(benchmark::State& state) {
  testing_support::TestEngine t;
  auto& hud = t.engine().CreateObject("Hud").AddComponent<HudMarkerSystem>();
  GameObject& cam = t.engine().CreateObject("Camera");
  auto& camera = cam.AddComponent<Camera>();
  hud.SetPlayerCamera(&camera);
  hud.SetPlayerNode(&cam.Node());
  for (int i = 0; i < 20; ++i) {
    GameObject& go = t.engine().CreateObject("Marker" + std::to_string(i));
    const float a = static_cast<float>(i) * 18.0f;
    go.Node().SetPosition(Euler(0, a, 0) * Vec3(0, 1, 20.0f + static_cast<float>(i)));
    go.AddComponent<HudMarker>();
  }
  t.Frames(1);
  const auto& markers = HudMarkerProjector::Of(t.engine()).Markers();
  testing_support::StartCountingAllocations();
  for (auto _ : state) {
    hud.Project(markers);
    benchmark::DoNotOptimize(markers.front());
  }
  const long allocations = testing_support::StopCountingAllocations();
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HudProject20Markers);

}  // namespace

BENCHMARK_MAIN();
