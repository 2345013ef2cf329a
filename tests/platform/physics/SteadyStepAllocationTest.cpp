// Steady physics allocates nothing: after a warm-up, steps with moving and
// resting bodies, a sweeping kinematic body, trigger entries and leaves, and
// queries every frame make no heap allocation, neither ours nor Bullet's.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include "PhysicsFixture.h"
#include "support/AllocationCounter.h"

namespace {
// Bullet's own allocations go through the counter from the start of the program.
const bool g_bulletHooked = [] {
  btAlignedAllocSetCustom(&testing_support::CountedMalloc, &testing_support::CountedFree);
  return true;
}();
}  // namespace

namespace {

using namespace platform;
using physics_test::PhysicsScene;

// Throws its body up again whenever it has come to rest, so that it keeps
// passing through the volume above the floor.
class Kicker : public Behaviour {
 public:
  void OnPhysicsStep() override {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (Node().Position().y < 0.6f && std::abs(rb->Velocity().y) < 0.5f) rb->SetVelocity(Vec3(0, 6, 0));
  }
};

class Counter : public Behaviour {
 public:
  int entered = 0;
  int left = 0;
  void OnTriggerEntered(Collider&) override { ++entered; }
  void OnTriggerLeft(Collider&) override { ++left; }
};

// Sweeps a kinematic body to and fro and asks the world questions every frame.
class Sweeper : public Behaviour {
 public:
  float t = 0;
  int hits = 0;
  std::vector<RaycastHit> all;
  std::vector<Collider*> near;
  void OnFrame() override {
    t += Time::Delta();
    GetComponent<Rigidbody>()->MovePosition(Vec3(8 * std::sin(t), 0.5f, 6));
    RaycastHit hit;
    hits += Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, hit);
    Physics::RaycastAll(Vec3(-10, 0.5f, 0), Vec3(1, 0, 0), 20, kAllLayers, all, QueryTriggers::Collide);
    Physics::OverlapSphere(Vec3(0, 0.5f, 0), 2, kAllLayers, near);
    hits += Physics::CheckSphere(Vec3(0, 0.5f, 6), 1);
  }
};

TEST_F(PhysicsScene, SteadyStepsAllocateNothing) {
  ASSERT_TRUE(g_bulletHooked);
  Floor();
  GameObject& volume = Make("Volume", Vec3(0, 2, 0));
  AddBox(volume, Vec3(20, 1, 4), true);
  Counter& counter = volume.AddComponent<Counter>();
  for (int i = 0; i < 16; ++i) {
    GameObject& ball = Make("Ball", Vec3(-8 + static_cast<float>(i), 0.5f + 0.3f * static_cast<float>(i % 4), 0));
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    ball.AddComponent<Kicker>();
  }
  // Bodies of two parts each, kicked up against one another.
  for (int i = 0; i < 6; ++i) {
    GameObject& bell = Make("Dumbbell", Vec3(-6 + 2.0f * static_cast<float>(i), 0.5f, -3));
    for (float side : {-0.6f, 0.6f}) {
      GameObject& end = Make("End", Vec3(side, 0, 0), &bell.Node());
      end.AddComponent<SphereCollider>().SetRadius(0.45f);
    }
    bell.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    bell.AddComponent<Kicker>();
  }
  for (int i = 0; i < 8; ++i) {
    GameObject& crate = Make("Crate", Vec3(-4 + 1.1f * static_cast<float>(i), 0.5f, 6));
    AddBox(crate);
    AddBox(Make("Lid", Vec3(0, 0.6f, 0), &crate.Node()), Vec3(0.8f, 0.2f, 0.8f));
    Body(crate);
  }
  GameObject& sweeper = Make("Sweeper", Vec3(0, 0.5f, 6));
  AddBox(sweeper, Vec3(0.5f, 1, 3));
  Body(sweeper).SetKinematic(true);
  Sweeper& sweep = sweeper.AddComponent<Sweeper>();

  t.Frames(300);  // warm-up: buffers and Bullet's pools reach their size
  const int enteredBefore = counter.entered;
  testing_support::StartCountingAllocations();
  t.Frames(600);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // The frames did real work: balls kept passing through the volume and queries hit.
  EXPECT_GT(counter.entered - enteredBefore, 30);
  EXPECT_GT(counter.left, 30);
  EXPECT_GT(sweep.hits, 600);
}

}  // namespace
