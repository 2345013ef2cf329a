// Building a scene from its JSON text: the cost per object stays flat as the
// scene grows (10k, 100k, 400k objects), for roots, for the children of one
// object, and for roots that each refer to another root. The time includes
// making the scene live and tearing the previous copy down.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

namespace {

enum class Shape { Roots, Children, ReferencingRoots };

std::string SceneText(Shape shape, long n) {
  std::string text = R"({ "scene": "Many", "objects": [ )";
  if (shape == Shape::Children) text += R"({ "name": "Parent", "children": [ )";
  for (long i = 0; i < n; ++i) {
    if (i) text += ", ";
    text += R"({ "name": "O)" + std::to_string(i) + "\"";
    if (shape == Shape::ReferencingRoots)
      text += R"(, "components": [ { "type": "DemoTimer", "fields": { "OnTick": [ { "target": "@/O)" +
              std::to_string((i * 7919) % n) + R"(", "call": "SetActive", "arg": true } ] } } ])";
    text += " }";
  }
  if (shape == Shape::Children) text += " ] }";
  text += " ] }";
  return text;
}

void LoadScene(benchmark::State& state, Shape shape) {
  const long n = state.range(0);
  const std::string text = SceneText(shape, n);
  testing_support::TestEngine t;
  for (auto _ : state) {
    platform::Scene* s = t.engine().Scenes().LoadNow(text, "many.json");
    if (!s) state.SkipWithError("the scene did not load");
    benchmark::DoNotOptimize(s);
  }
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadRoots(benchmark::State& state) { LoadScene(state, Shape::Roots); }
void BM_LoadChildrenOfOneObject(benchmark::State& state) { LoadScene(state, Shape::Children); }
void BM_LoadRootsWithReferences(benchmark::State& state) { LoadScene(state, Shape::ReferencingRoots); }

}  // namespace

BENCHMARK(BM_LoadRoots)->Arg(10'000)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChildrenOfOneObject)->Arg(10'000)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRootsWithReferences)->Arg(10'000)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
