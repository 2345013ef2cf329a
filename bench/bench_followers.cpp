// AI followers on the proving ground, headless, at 10, 100 and 1 000.
//
// BM_FollowersFrame: a whole frame (logic, physics, navigation, animation)
// with N humanoid followers (0: the ground and the player alone);
// `per_follower` is the frame's time over N.
// BM_AgentSteering and BM_DetourCrowd: the steering alone, one physics step
// of N agents on the same mesh with the same settings and the same work
// (paths to the player, separation from neighbours, braking at a stopping
// distance of 2): the engine's own agents against Detour's dtCrowd, side by
// side in one run.
//
// The player is moved between the two ends of the ground every 4 s, so the
// followers keep planning, walking round the block and gathering.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "character/AIController.h"
#include "core/GameManager.h"
#include "platform/engine/Clock.h"
#include "platform/navigation/NavMeshAgent.h"
// The mesh's Detour objects, to run dtCrowd on exactly the mesh the engine walks.
#include "platform/navigation/NavMeshDetour.h"
#include "platform/navigation/NavigationService.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using nlohmann::json;
using platform::Vec3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerLeg = 240;
constexpr int kStepsPerLeg = 200;  // 4 s of physics steps
constexpr float kRadius = 0.3f;
constexpr float kSpeed = 3.5f;
constexpr float kAcceleration = 8;
constexpr float kStoppingDistance = 2;
const Vec3 kEnds[2] = {{0, 0, -15}, {-15, 0, 7}};  // the start points "Flat" and "Water"

json ProvingGround() {
  std::ifstream in(std::string(ZUMBREL_CONTENT_DIR) + "/scenes/Proving Ground.json");
  return json::parse(in);
}

// Where follower k of n starts: rows on the north ground, which is widened
// and deepened (80 x 40) to hold a thousand.
Vec3 StartOf(int k) { return {-29.25f + 1.5f * static_cast<float>(k % 40), 0, 14.5f + 1.5f * static_cast<float>(k / 40)}; }

void WidenNorthGround(json& scene) {
  for (json& object : scene["objects"]) {
    if (object["name"] != "Ground North") continue;
    object["position"] = {0, -0.5, 33};
    for (json& c : object["components"]) {
      if (c["type"] == "BoxCollider") c["fields"]["size"] = {80, 1, 40};
      if (c["type"] == "NavigationStatic") c["fields"]["boxes"][0]["size"] = {80, 1, 40};
    }
  }
}

// The proving ground with its two followers replaced by `n` copies of the first.
std::string WithFollowers(int n) {
  json scene = ProvingGround();
  WidenNorthGround(scene);
  for (json& object : scene["objects"]) {
    if (object["name"] != "Followers") continue;
    const json model = object["children"][0];
    json followers = json::array();
    for (int k = 0; k < n; ++k) {
      json f = model;
      const std::string name = "Follower " + std::to_string(k + 1);
      const Vec3 at = StartOf(k);
      f["name"] = name;
      f["position"] = {at.x, at.y, at.z};
      for (json& c : f["components"])
        if (c["type"] == "CharacterController") c["fields"]["m_Character"] = "@/Followers/" + name + "/Model#Animator";
      followers.push_back(f);
    }
    object["children"] = followers;
  }
  return scene.dump();
}

// The proving ground's ground and obstacles only, with `n` bare agents.
std::string WithAgents(int n) {
  json scene = ProvingGround();
  WidenNorthGround(scene);
  json kept = json::array();
  for (json& object : scene["objects"])
    if (object["name"] != "Followers" && object["name"] != "Player" && object["name"] != "Game Manager")
      kept.push_back(object);
  for (int k = 0; k < n; ++k) {
    const Vec3 at = StartOf(k);
    kept.push_back({{"name", "Agent " + std::to_string(k + 1)},
                    {"position", {at.x, at.y, at.z}},
                    {"components",
                     json::array({{{"type", "NavMeshAgent"},
                                   {"fields",
                                    {{"speed", kSpeed},
                                     {"acceleration", kAcceleration},
                                     {"radius", kRadius},
                                     {"height", 1.8},
                                     {"stoppingDistance", kStoppingDistance},
                                     {"updateRotation", false}}}}})}});
  }
  scene["objects"] = kept;
  return scene.dump();
}

void PerFollower(benchmark::State& state, int n) {
  if (n == 0) return;
  state.counters["per_follower"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FollowersFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::TestEngine t;
  t.Load(WithFollowers(n));
  core::GameManager* hub = core::GameManager::Instance().Get();
  platform::Transform* ends[2] = {&t.Object("Start Points/Flat").Node(), &t.Object("Start Points/Water").Node()};
  platform::Transform& player = t.Object("Player").Node();
  int frame = 0, leg = 0;
  auto step = [&] {
    if (++frame % kFramesPerLeg == 0) hub->SetPlayerPosition(ends[++leg % 2]);
    t.engine().Step(kFrame);
  };
  for (int i = 0; i < 4 * kFramesPerLeg; ++i) step();  // every buffer reaches its size

  // The player stands still: every metre he moves in play is a shove.
  Vec3 playerWas = player.Position();
  double shoved = 0;
  testing_support::StartCountingAllocations();
  for (auto _ : state) {
    step();
    if (frame % kFramesPerLeg != 0) shoved += platform::Distance(player.Position(), playerWas);
    playerWas = player.Position();
  }
  const long allocations = testing_support::StopCountingAllocations();

  int walking = 0;
  for (int k = 0; k < n; ++k) {
    auto* f = t.Object("Followers/Follower " + std::to_string(k + 1)).GetComponent<character::AIController>();
    walking += f && platform::Magnitude(f->LastMove()) > 0 ? 1 : 0;
  }
  PerFollower(state, n);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["walking_at_end"] = walking;
  state.counters["player_shoved_m"] = shoved;
}

void BM_AgentSteering(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::TestEngine t;
  t.Load(WithAgents(n));
  platform::NavigationService& nav = platform::Navigation();
  std::vector<platform::NavMeshAgent*> agents;
  for (int k = 0; k < n; ++k) agents.push_back(t.Object("Agent " + std::to_string(k + 1)).GetComponent<platform::NavMeshAgent>());
  int stepCount = 0, leg = 0;
  auto step = [&] {
    if (stepCount++ % kStepsPerLeg == 0) {
      ++leg;
      for (platform::NavMeshAgent* a : agents) a->SetDestination(kEnds[leg % 2]);
    }
    nav.OnPhysicsSimulate(platform::Clock::kFixedStep);
  };
  for (int i = 0; i < 2 * kStepsPerLeg; ++i) step();
  testing_support::StartCountingAllocations();
  for (auto _ : state) step();
  const long allocations = testing_support::StopCountingAllocations();
  PerFollower(state, n);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_DetourCrowd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::TestEngine t;
  t.Load(WithAgents(0));
  platform::nav_detail::DetourMesh& d = platform::Navigation().Mesh().Detour();
  std::unique_ptr<dtCrowd, decltype(&dtFreeCrowd)> crowd(dtAllocCrowd(), &dtFreeCrowd);
  if (!crowd->init(n, kRadius, d.mesh)) state.SkipWithError("dtCrowd::init failed");

  dtCrowdAgentParams params{};
  params.radius = kRadius;
  params.height = 1.8f;
  params.maxAcceleration = kAcceleration;
  params.maxSpeed = kSpeed;
  // The engine's neighbours are felt within both radii and the personal space.
  params.collisionQueryRange = 2 * kRadius + 0.6f;
  params.pathOptimizationRange = kRadius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_SEPARATION;  // as the engine: no velocity planning, no path shortcuts
  params.obstacleAvoidanceType = 0;
  for (int k = 0; k < n; ++k) {
    const Vec3 at = StartOf(k);
    crowd->addAgent(&at.x, &params);
  }
  const dtQueryFilter* filter = crowd->getFilter(0);
  const float* extents = crowd->getQueryExtents();
  int stepCount = 0, leg = 0;
  auto step = [&] {
    if (stepCount++ % kStepsPerLeg == 0) {
      ++leg;
      dtPolyRef ref = 0;
      float target[3];
      crowd->getNavMeshQuery()->findNearestPoly(&kEnds[leg % 2].x, extents, filter, &ref, target);
      for (int k = 0; k < n; ++k) crowd->requestMoveTarget(k, ref, target);
    }
    // dtCrowd has no stopping distance: an agent inside it is asked to stand, as the engine's brakes.
    for (int k = 0; k < n; ++k) {
      const dtCrowdAgent* a = crowd->getAgent(k);
      if (a->targetState == DT_CROWDAGENT_TARGET_VALID && a->ncorners > 0 &&
          (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END) &&
          dtVdist2D(a->npos, &a->cornerVerts[(a->ncorners - 1) * 3]) < kStoppingDistance)
        crowd->resetMoveTarget(k);
    }
    crowd->update(platform::Clock::kFixedStep, nullptr);
  };
  for (int i = 0; i < 2 * kStepsPerLeg; ++i) step();
  testing_support::StartCountingAllocations();
  for (auto _ : state) step();
  const long allocations = testing_support::StopCountingAllocations();
  PerFollower(state, n);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_FollowersFrame)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgentSteering)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourCrowd)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
