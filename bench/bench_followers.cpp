// AI followers on the proving ground, headless: the cost of a whole frame
// (logic, physics, navigation and animation) with 1, 10 and 100 followers and
// how it grows per follower, and one path query across the ground.
//
// The player is moved between the two ends of the ground every 4 s, so the
// followers keep planning, walking round the block and arriving.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "character/AIController.h"
#include "core/GameManager.h"
#include "platform/navigation/NavigationService.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using nlohmann::json;
using platform::Vec3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerLeg = 240;

json ProvingGround() {
  std::ifstream in(std::string(ZUMBREL_CONTENT_DIR) + "/scenes/Proving Ground.json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// The proving ground with its two followers replaced by `n` copies of the
// first, in rows on the north ground (beyond the water and the block).
std::string WithFollowers(int n) {
  json scene = ProvingGround();
  for (json& object : scene["objects"]) {
    if (object["name"] != "Followers") continue;
    const json model = object["children"][0];
    json followers = json::array();
    for (int k = 0; k < n; ++k) {
      json f = model;
      const std::string name = "Follower " + std::to_string(k + 1);
      f["name"] = name;
      f["position"] = {-6.0 + 1.2 * (k % 10), 0, 14.5 + 1.1 * (k / 10)};
      for (json& c : f["components"])
        if (c["type"] == "CharacterController") c["fields"]["m_Character"] = "@/Followers/" + name + "/Model#Animator";
      followers.push_back(f);
    }
    object["children"] = followers;
  }
  return scene.dump();
}

void BM_ProvingGroundFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::TestEngine t;
  t.Load(WithFollowers(n));
  core::GameManager* hub = core::GameManager::Instance().Get();
  platform::Transform* ends[2] = {&t.Object("Start Points/Flat").Node(), &t.Object("Start Points/Water").Node()};
  int frame = 0, leg = 0;
  auto step = [&] {
    if (++frame % kFramesPerLeg == 0) hub->SetPlayerPosition(ends[++leg % 2]);
    t.engine().Step(kFrame);
  };
  for (int i = 0; i < 4 * kFramesPerLeg; ++i) step();  // every buffer reaches its size

  testing_support::StartCountingAllocations();
  for (auto _ : state) step();
  const long allocations = testing_support::StopCountingAllocations();

  int walking = 0;
  for (int k = 0; k < n; ++k) {
    auto* f = t.Object("Followers/Follower " + std::to_string(k + 1)).GetComponent<character::AIController>();
    walking += f && platform::Magnitude(f->LastMove()) > 0 ? 1 : 0;
  }
  state.SetComplexityN(n);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["walking_at_end"] = walking;
}

// Start to the far side of the water: round the block, over the water bed.
void BM_PathAcrossProvingGround(benchmark::State& state) {
  testing_support::TestEngine t;
  t.Load(WithFollowers(0));
  platform::NavMesh& mesh = platform::Navigation().Mesh();
  if (!mesh.IsBuilt()) state.SkipWithError("no navigation mesh");
  platform::NavPath path;
  path.corners.reserve(64);
  const Vec3 from(0, 0, -15), to(0, 0, 20);
  long found = 0;
  for (auto _ : state) {
    found += mesh.CalculatePath(from, to, platform::kAllAreas, path) ? 1 : 0;
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
  state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_ProvingGroundFrame)->Arg(1)->Arg(10)->Arg(100)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathAcrossProvingGround)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
