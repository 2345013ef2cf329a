// Locomotion costs on the proving ground: one CharacterController.Move (five
// probe rays, the forward ray, the animator's parameters), and a whole
// headless frame (logic, physics, navigation, animation) with the player alone.
#include <benchmark/benchmark.h>

#include <cmath>

#include "character/CharacterController.h"
#include "platform/input/Input.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using platform::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// The proving ground without its followers, the player standing on the flat.
void LoadPlayerOnly(testing_support::TestEngine& t, benchmark::State& state) {
  if (!t.engine().Scenes().LoadNow("Proving Ground")) state.SkipWithError("the proving ground did not load");
  t.Object("Followers").SetActive(false);
  t.Frames(30);
}

void ReportAllocations(benchmark::State& state, long allocations) {
  state.counters["allocs_per_iteration"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// Moves called back to back between frames: the probe keeps finding the flat
// ground, the forward ray finds nothing, the character turns a little each call.
void BM_CharacterMove(benchmark::State& state) {
  testing_support::TestEngine t;
  LoadPlayerOnly(t, state);
  auto* c = t.Object("Player").GetComponent<character::CharacterController>();
  const Vec3 move(0.3f, 0, 1);
  c->Move(move, false);
  testing_support::StartCountingAllocations();
  for (auto _ : state) {
    c->Move(move, false);
    benchmark::DoNotOptimize(c->m_TurnAmount);
  }
  ReportAllocations(state, testing_support::StopCountingAllocations());
}

// The player runs in circles near its start, the stick going round once in 4 s.
void BM_PlayerFrame(benchmark::State& state) {
  testing_support::TestEngine t;
  LoadPlayerOnly(t, state);
  platform::ScriptedInput& input = t.engine().GetService<platform::Input>().Script();
  input.Tap("Run");
  long frame = 0;
  auto step = [&] {
    const float angle = static_cast<float>(frame++ % 240) * (2 * platform::kPi / 240);
    input.SetAxis("Horizontal", std::sin(angle));
    input.SetAxis("Vertical", std::cos(angle));
    t.engine().Step(kFrame);
  };
  for (int i = 0; i < 240; ++i) step();
  const platform::Transform& player = t.Object("Player").Node();
  Vec3 last = player.Position();
  double path = 0;
  testing_support::StartCountingAllocations();
  for (auto _ : state) {
    step();
    path += platform::Distance(last, player.Position());
    last = player.Position();
  }
  ReportAllocations(state, testing_support::StopCountingAllocations());
  // Shows the frames moved the player (about 5 at a run).
  state.counters["player_units_per_s"] = path / (static_cast<double>(state.iterations()) * kFrame);
}

BENCHMARK(BM_CharacterMove);
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
