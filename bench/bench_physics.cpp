// Physics cost: one fixed step with N bodies (resting on a floor, asleep,
// beside the same bodies in a bare Bullet world; or falling through trigger
// volumes so that entered/left moments fire), and the cost of a ray cast, a
// sweep and an overlap test in a level of static boxes.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;

// Counts the moments it hears, as a game behaviour listening to a volume would.
class Listener : public Behaviour {
 public:
  int heard = 0;
  void OnTriggerEntered(Collider&) override { ++heard; }
  void OnTriggerLeft(Collider&) override { ++heard; }
};

// Throws its body up again once it has fallen below the floor level of the
// volumes, so that bodies keep crossing them.
class Juggler : public Behaviour {
 public:
  void OnPhysicsStep() override {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (rb->Velocity().y < 0 && Node().Position().y < 0.8f) rb->SetVelocity(Vec3(0, 7, 0));
  }
};

const Registry& BenchRegistry() {
  static Registry* registry = [] {
    auto* r = new Registry();
    RegisterPhysicsTypes(*r);
    r->Component<Listener>("Listener");
    r->Component<Juggler>("Juggler");
    return r;
  }();
  return *registry;
}

struct Level {
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;

  Level() {
    logsink::SetStderr(false);
    EngineConfig config;
    config.registry = &BenchRegistry();
    engine = std::make_unique<Engine>(config);
    world = &engine->GetService<PhysicsWorld>();
    GameObject& floor = engine->CreateObject("Floor");
    floor.Node().SetPosition(Vec3(0, -0.5f, 0));
    floor.AddComponent<BoxCollider>().SetSize(Vec3(200, 1, 200));
  }
  // N bodies in a grid, one unit apart: boxes, spheres and upright capsules.
  void Bodies(int n, bool juggle) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int i = 0; i < n; ++i) {
      GameObject& go = engine->CreateObject("Body");
      go.Node().SetPosition(Vec3(1.5f * static_cast<float>(i % side), 0.6f + 0.1f * static_cast<float>(i % 3),
                                 1.5f * static_cast<float>(i / side)));
      switch (i % 3) {
        case 0: go.AddComponent<BoxCollider>(); break;
        case 1: go.AddComponent<SphereCollider>(); break;
        default: {
          auto& c = go.AddComponent<CapsuleCollider>();
          c.SetRadius(0.3f);
          c.SetHeight(1.8f);
          c.SetCenter(Vec3(0, 0.9f, 0));
        }
      }
      Rigidbody& rb = go.AddComponent<Rigidbody>();
      bodies.push_back(&rb);
      if (i % 3 == 2) rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
      if (juggle) go.AddComponent<Juggler>();
    }
  }
  // Trigger strips over every row of bodies, with a listener each.
  void Volumes(int rows) {
    for (int r = 0; r < rows; ++r) {
      GameObject& v = engine->CreateObject("Volume");
      v.Node().SetPosition(Vec3(50, 2.5f, 1.5f * static_cast<float>(r)));
      auto& box = v.AddComponent<BoxCollider>();
      box.SetSize(Vec3(100, 1, 1));
      box.SetTrigger(true);
      v.AddComponent<Listener>();
    }
  }
  // A level of static boxes, as walls and props are.
  void Statics(int n) {
    for (int i = 0; i < n; ++i) {
      GameObject& go = engine->CreateObject("Wall");
      go.Node().SetPosition(Vec3(-40 + 4.0f * static_cast<float>(i % 20), 1, -10 - 4.0f * static_cast<float>(i / 20)));
      go.Node().SetRotation(Euler(0, 13.0f * static_cast<float>(i), 0));
      go.AddComponent<BoxCollider>().SetSize(Vec3(2, 2, 0.3f));
    }
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Step(Clock::kFixedStep);
  }
  int asleep() {
    int n = 0;
    for (Rigidbody* rb : bodies) n += rb->IsSleeping();
    return n;
  }
  std::vector<Rigidbody*> bodies;
};

// Long enough for the bodies to settle and fall asleep (two seconds at rest).
constexpr int kSettleSteps = 300;

void BM_StepRestingBodies(benchmark::State& state) {
  Level level;
  level.Bodies(static_cast<int>(state.range(0)), false);
  level.Steps(kSettleSteps);
  for (auto _ : state) level.world->OnPhysicsSimulate(Clock::kFixedStep);
  state.counters["bodies"] = static_cast<double>(state.range(0));
  state.counters["asleep"] = static_cast<double>(level.asleep());
}
BENCHMARK(BM_StepRestingBodies)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same floor and bodies in a bare Bullet world with its default sleeping:
// the floor for what our bookkeeping (placements, contacts, moments) adds.
struct PlainBullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit PlainBullet(int n) {
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)), 0, btVector3(0, -0.5f, 0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int i = 0; i < n; ++i) {
      const btVector3 at(1.5f * static_cast<float>(i % side), 0.6f + 0.1f * static_cast<float>(i % 3),
                         1.5f * static_cast<float>(i / side));
      switch (i % 3) {
        case 0: Add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 1, at); break;
        case 1: Add(std::make_unique<btSphereShape>(0.5f), 1, at); break;
        default:
          Add(std::make_unique<btCapsuleShape>(0.3f, 1.2f), 1, at + btVector3(0, 0.9f, 0));
          bodies.back()->setAngularFactor(btVector3(0, 0, 0));
      }
    }
  }
  ~PlainBullet() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void Add(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    shapes.push_back(std::move(shape));
  }
};

void BM_StepRestingBodiesPlainBullet(benchmark::State& state) {
  PlainBullet plain(static_cast<int>(state.range(0)));
  for (int i = 0; i < kSettleSteps; ++i) plain.world.stepSimulation(Clock::kFixedStep, 0, Clock::kFixedStep);
  for (auto _ : state) plain.world.stepSimulation(Clock::kFixedStep, 0, Clock::kFixedStep);
  int asleep = 0;
  for (const auto& b : plain.bodies) asleep += b->getActivationState() == ISLAND_SLEEPING;
  state.counters["bodies"] = static_cast<double>(state.range(0));
  state.counters["asleep"] = static_cast<double>(asleep - 1);  // less the floor
}
BENCHMARK(BM_StepRestingBodiesPlainBullet)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Whole engine frames of one step each, with bodies juggled through trigger
// volumes: the physics-step moments, the step, and the moments it delivers.
void BM_StepJuggledThroughVolumes(benchmark::State& state) {
  Level level;
  const int n = static_cast<int>(state.range(0));
  level.Bodies(n, true);
  level.Volumes(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
  level.Steps(150);
  for (auto _ : state) level.engine->Step(Clock::kFixedStep);
  state.counters["bodies"] = static_cast<double>(n);
}
BENCHMARK(BM_StepJuggledThroughVolumes)->Arg(100)->Unit(benchmark::kMicrosecond);

struct QueryLevel : Level {
  QueryLevel() {
    Bodies(100, false);
    Statics(200);
    Steps(100);
  }
};

void BM_RaycastHit(benchmark::State& state) {
  QueryLevel level;
  RaycastHit hit;
  int i = 0;
  for (auto _ : state) {
    const float x = -20.0f + static_cast<float>(i++ % 40);
    benchmark::DoNotOptimize(Physics::Raycast(Vec3(x, 1, 0), Vec3(0, 0, -1), 100, kAllLayers, hit));
  }
}
BENCHMARK(BM_RaycastHit);

// The ground probe's kind of ray: short, straight down.
void BM_RaycastShortDown(benchmark::State& state) {
  QueryLevel level;
  RaycastHit hit;
  int i = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(i++ % 13);
    benchmark::DoNotOptimize(Physics::Raycast(Vec3(x, 0.2f, 3), Vec3(0, -1, 0), 0.3f, kDefaultRaycastLayers, hit));
  }
}
BENCHMARK(BM_RaycastShortDown);

void BM_RaycastMiss(benchmark::State& state) {
  QueryLevel level;
  RaycastHit hit;
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, 1, 0), kInfinity, kAllLayers, hit));
}
BENCHMARK(BM_RaycastMiss);

void BM_RaycastAll(benchmark::State& state) {
  QueryLevel level;
  std::vector<RaycastHit> hits;
  for (auto _ : state)
    benchmark::DoNotOptimize(Physics::RaycastAll(Vec3(-45, 1, -10), Vec3(1, 0, 0), 100, kAllLayers, hits));
}
BENCHMARK(BM_RaycastAll);

void BM_SphereCast(benchmark::State& state) {
  QueryLevel level;
  RaycastHit hit;
  for (auto _ : state)
    benchmark::DoNotOptimize(Physics::SphereCast(Vec3(0, 1, 0), 0.3f, Vec3(0, 0, -1), 50, kAllLayers, hit));
}
BENCHMARK(BM_SphereCast);

void BM_OverlapSphere(benchmark::State& state) {
  QueryLevel level;
  std::vector<Collider*> found;
  for (auto _ : state)
    benchmark::DoNotOptimize(Physics::OverlapSphere(Vec3(3, 0.5f, 3), 2.0f, kAllLayers, found));
}
BENCHMARK(BM_OverlapSphere);

}  // namespace

BENCHMARK_MAIN();
