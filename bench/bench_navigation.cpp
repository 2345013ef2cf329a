// Navigation costs on a 100 x 100 floor with a grid of obstacles: one path
// query from one edge of the town to the other, and the agents' physics step
// per agent.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavScenes.h"
#include "platform/navigation/NavigationService.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using namespace platform;
using nav_test::Json;

constexpr float kHalf = 50;

// A 100 x 100 floor and 7 x 7 blocks of 6 x 6, 14 apart: the ways between are lanes 8 wide.
std::string Town() {
  Json objects = Json::array();
  objects.push_back(nav_test::Obj("Floor", Vec3(0, -0.5f, 0), Json::array({nav_test::StaticBox(Vec3(100, 1, 100))})));
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j)
      objects.push_back(nav_test::Obj("Block " + std::to_string(i) + "," + std::to_string(j),
                                      Vec3(-42 + 14 * i, 1.5f, -42 + 14 * j),
                                      Json::array({nav_test::StaticBox(Vec3(6, 3, 6))})));
  return nav_test::SceneJson(objects, "Town");
}

// Points on the mesh in x range [x0, x1], spread by a fixed sequence so every run asks the same.
std::vector<Vec3> Spots(NavMesh& mesh, int n, float x0 = -(kHalf - 2), float x1 = kHalf - 2) {
  std::vector<Vec3> spots;
  std::uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  while (static_cast<int>(spots.size()) < n) {
    const Vec3 p(x0 + next() * (x1 - x0), 0, (next() * 2 - 1) * (kHalf - 2));
    NavMeshHit hit;
    if (mesh.SamplePosition(p, 0.2f, hit)) spots.push_back(hit.position);
  }
  return spots;
}

// The first `n` of `spots` that a complete path joins to the crossing at the
// town's centre: the floor also has pockets that lead nowhere.
std::vector<Vec3> Connected(NavMesh& mesh, const std::vector<Vec3>& spots, std::size_t n) {
  std::vector<Vec3> kept;
  NavPath path;
  for (const Vec3& p : spots) {
    if (kept.size() == n) break;
    if (mesh.CalculatePath(p, Vec3(-7, 0, -7), kAllAreas, path) && path.status == NavPathStatus::Complete)
      kept.push_back(p);
  }
  return kept;
}

// One path query from the west edge of the town to the east edge, about 90
// units through the lanes: every query a different pair, so no query finds
// the last one's polygons and nodes warm.
void BM_PathQueryAcrossTown(benchmark::State& state) {
  testing_support::TestEngine t;
  t.Load(Town());
  NavMesh& mesh = Navigation().Mesh();
  if (!mesh.IsBuilt()) state.SkipWithError("no navigation mesh");
  constexpr int kSpots = 1021;  // prime: the pairs only repeat after kSpots * kSpots queries
  const std::vector<Vec3> west = Connected(mesh, Spots(mesh, 2 * kSpots, -kHalf + 1, -kHalf + 6), kSpots);
  const std::vector<Vec3> east = Connected(mesh, Spots(mesh, 2 * kSpots, kHalf - 6, kHalf - 1), kSpots);
  if (west.size() < kSpots || east.size() < kSpots) state.SkipWithError("too few connected spots");
  auto pair = [&](std::size_t i) { return std::pair{west[i % kSpots], east[(i / kSpots + i * 7) % kSpots]}; };
  NavPath path;
  path.corners.reserve(256);
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    const auto [from, to] = pair(i++);
    found += mesh.CalculatePath(from, to, kAllAreas, path) ? 1 : 0;
    benchmark::DoNotOptimize(path.corners.data());
  }
  // How far the queries went, over a sample of the pairs, outside the timing.
  double length = 0, straight = 0;
  int complete = 0;
  constexpr int kSample = 64;
  for (std::size_t k = 0; k < kSample; ++k) {
    const auto [from, to] = pair(k * 13);
    complete += mesh.CalculatePath(from, to, kAllAreas, path) && path.status == NavPathStatus::Complete ? 1 : 0;
    for (std::size_t c = 1; c < path.corners.size(); ++c) length += Distance(path.corners[c - 1], path.corners[c]);
    straight += Distance(from, to);
  }
  state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
  state.counters["path_length"] = length / kSample;
  state.counters["straight_length"] = straight / kSample;
  state.counters["complete"] = static_cast<double>(complete) / kSample;
  state.counters["polygons"] = mesh.PolygonCount();
}

// One physics step of the navigation service with N agents walking between
// spots; an agent that arrives is sent on (so replanning is in the cost).
void BM_AgentStep(benchmark::State& state) {
  testing_support::TestEngine t;
  const auto n = static_cast<int>(state.range(0));
  Json scene = Json::parse(Town());
  for (int k = 0; k < n; ++k)
    scene["objects"].push_back(nav_test::Obj("Walker " + std::to_string(k), Vec3(0), Json::array({nav_test::Agent()})));
  t.Load(scene.dump());
  NavigationService& nav = Navigation();
  const std::vector<Vec3> spots = Spots(nav.Mesh(), 256);
  std::vector<NavMeshAgent*> agents;
  for (int k = 0; k < n; ++k) {
    auto* a = t.Object("Walker " + std::to_string(k)).GetComponent<NavMeshAgent>();
    a->Warp(spots[static_cast<std::size_t>(k) % spots.size()]);
    a->SetDestination(spots[(static_cast<std::size_t>(k) * 37 + 101) % spots.size()]);
    agents.push_back(a);
  }
  std::size_t nextSpot = 0;
  auto sendOn = [&] {
    for (NavMeshAgent* a : agents)
      if (!a->PathPending() && a->RemainingDistance() < 0.5f) a->SetDestination(spots[nextSpot++ % spots.size()]);
  };
  for (int warm = 0; warm < 100; ++warm) {
    sendOn();
    nav.OnPhysicsSimulate(Clock::kFixedStep);
  }
  testing_support::StartCountingAllocations();
  for (auto _ : state) {
    sendOn();
    nav.OnPhysicsSimulate(Clock::kFixedStep);
  }
  const long allocations = testing_support::StopCountingAllocations();
  state.counters["ns_per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_PathQueryAcrossTown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgentStep)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
