// Vehicle cost: whole engine frames of one physics step each with two cars
// driving circles on a floor (with and without a town of static boxes round
// them), against the same two chassis resting without their vehicles, and
// with the camera rig following one car. Reports heap allocations per step.
#include <benchmark/benchmark.h>

#include "platform/log/Log.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "platform/vehicles/VehicleFixture.h"
#include "support/AllocationCounter.h"

namespace {

using namespace vehicle_test;

struct Town : VehicleWorld {
  VehicleController* a = nullptr;
  VehicleController* b = nullptr;

  Town(int statics, bool vehicles, bool rig) {
    logsink::SetStderr(false);
    Floor();
    for (int i = 0; i < statics; ++i) {
      GameObject& go = Make("Wall", Vec3(-40 + 4.0f * static_cast<float>(i % 20), 1,
                                         -40 + 8.0f * static_cast<float>(i / 20)));
      go.Node().SetRotation(Euler(0, 13.0f * static_cast<float>(i), 0));
      go.AddComponent<BoxCollider>().SetSize(Vec3(2, 2, 0.3f));
    }
    // Clear of the walls: the cars circle in the open south of the town.
    CarSetup first;
    first.at = Vec3(-10, 0.6f, -60);
    CarSetup second;
    second.at = Vec3(10, 0.6f, -60);
    a = &Car("A", first);
    b = &Car("B", second);
    if (vehicles) {
      a->SetInputs(0.4f, 0, 0.8f);
      b->SetInputs(0.4f, 0, -0.8f);
    } else {
      DestroyImmediate(*a);
      DestroyImmediate(*b);
    }
    if (rig) Make("CarCam", Vec3(0, 5, -70)).AddComponent<VehicleCameraController>().SetTarget(vehicles ? a : nullptr);
    Steps(200);  // settle and get going
  }
};

void Run(benchmark::State& state, Town& town) {
  Engine& engine = town.engine();
  testing_support::StartCountingAllocations();
  for (auto _ : state) engine.Step(Clock::kFixedStep);
  const long allocations = testing_support::StopCountingAllocations();
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_StepTwoVehicles(benchmark::State& state) {
  Town town(static_cast<int>(state.range(0)), true, false);
  Run(state, town);
  state.counters["statics"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StepTwoVehicles)->Arg(0)->Arg(200)->Unit(benchmark::kNanosecond);

void BM_StepTwoChassisWithoutVehicles(benchmark::State& state) {
  Town town(static_cast<int>(state.range(0)), false, false);
  Run(state, town);
  state.counters["statics"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StepTwoChassisWithoutVehicles)->Arg(0)->Arg(200)->Unit(benchmark::kNanosecond);

void BM_StepTwoVehiclesAndTheRig(benchmark::State& state) {
  Town town(200, true, true);
  Run(state, town);
}
BENCHMARK(BM_StepTwoVehiclesAndTheRig)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
