// The hub's per-frame dispatch against a plain loop of the same virtual
// calls, and the engine frame's cost per component.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "support/Testing.h"

namespace {

// Being both a component and a tick target lets the hub run and the plain loop call the very same
// override. Its body is one increment, so the time measured is nearly all the cost of the call.
class Counter : public platform::Behaviour, public core::IUpdateOptimizer {
 public:
  long ticks = 0;
  void TickUpdate() override { ++ticks; }
};

void BM_HubDispatch(benchmark::State& state) {
  testing_support::TestEngine t;
  auto& hubObject = t.engine().CreateObject("Hub");
  auto& hub = hubObject.AddComponent<core::GameManager>();
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<Counter*> counters;
  for (std::size_t i = 0; i < n; ++i) {
    auto& c = t.engine().CreateObject("C").AddComponent<Counter>();
    c.AddUpdate();
    counters.push_back(&c);
  }
  // Run is called directly, without stepping the engine, so the rest of a frame stays out of the
  // figure.
  for (auto _ : state) hub.m_TickUpdate.Run();
  // A rate inverted is time divided by the count: 1000 iterations over 1000 entries in 2 ms give
  // 2e-9 s, or 2 ns per entry.
  state.counters["ns_per_entry"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: the same calls through the same kind of pointer, nothing else.
void BM_PlainLoopFloor(benchmark::State& state) {
  testing_support::TestEngine t;
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<core::IUpdateOptimizer*> targets;
  // These are never passed to AddUpdate; the loop below reaches them through the interface pointer
  // alone.
  for (std::size_t i = 0; i < n; ++i) targets.push_back(&t.engine().CreateObject("C").AddComponent<Counter>());
  for (auto _ : state) {
    for (core::IUpdateOptimizer* p : targets) p->TickUpdate();
    // Makes the compiler treat the tick counts as observed, so it cannot merge increments across
    // iterations.
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_entry"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

class FrameUser : public platform::Behaviour {
 public:
  long frames = 0;
  void OnFrame() override { ++frames; }
};
class Idle : public platform::Behaviour {};

// 1000 components that take the frame moment and 1000 that do not.
void BM_EngineFrame(benchmark::State& state) {
  testing_support::TestEngine t;
  for (int i = 0; i < 1000; ++i) {
    auto& go = t.engine().CreateObject("O");
    go.AddComponent<FrameUser>();
    go.AddComponent<Idle>();
  }
  // Two untimed frames keep one-off first-frame work out of the timing.
  t.Frames(2);
  for (auto _ : state) t.engine().Step(1.0 / 60.0);
  // 2000 is the 1000 objects times their two components, so it must change with the loop above. A
  // 20 us frame reads as 10 ns, averaged over both kinds.
  state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations() * 2000),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_HubDispatch)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_PlainLoopFloor)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_EngineFrame);

}  // namespace

BENCHMARK_MAIN();
