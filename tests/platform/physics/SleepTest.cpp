// Bodies at rest sleep; what must wake them does, and the trigger and
// collision moments are the ones a world without sleep would give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace platform;
using physics_test::MomentLog;
using physics_test::PhysicsScene;

namespace {

// Bullet puts a body to sleep after two seconds below its thresholds.
constexpr int kStepsToSleep = 200;

// SetUp leaves each test a crate that has landed and fallen asleep, with its log added before the
// first step so that it holds the landing. The assertion at the end of SetUp is fatal, so no test
// body runs with a crate still awake. The tests then disturb the crate or its surroundings, step
// the world and compare logs and positions.
struct Sleeping : PhysicsScene {
  GameObject* floor = nullptr;
  GameObject* crate = nullptr;
  Rigidbody* body = nullptr;
  MomentLog* crateLog = nullptr;

  // A unit crate dropped onto the floor, left until it sleeps.
  void SetUp() override {
    floor = &Floor();
    crate = &Make("Crate", Vec3(0, 0.6f, 0));
    AddBox(*crate);
    body = &Body(*crate);
    crateLog = &crate->AddComponent<MomentLog>();
    Steps(kStepsToSleep);
    ASSERT_TRUE(body->IsSleeping());
  }
};

TEST_F(Sleeping, ARestingBodySleepsWhereItCameToRestAndKeepsItsContact) {
  const Vec3 at = crate->Node().Position();
  EXPECT_NEAR(at.y, 0.5f, 0.02f);
  Steps(100);
  EXPECT_TRUE(body->IsSleeping());
  // Compared exactly, not within a tolerance: a sleeping body is not integrated, so even a tiny
  // drift means that it was simulated.
  EXPECT_EQ(crate->Node().Position(), at);
  EXPECT_EQ(body->Velocity(), Vec3(0));
  EXPECT_EQ(crateLog->seen, (std::vector<std::string>{"CE:Floor"})) << "no left moment while it sleeps";
}

struct Wake {
  const char* name;
  // Runs with the crate already asleep, and may step the world itself when a case needs something
  // to settle or land first.
  std::function<void(Sleeping&)> act;
  // Where the crate must be after a second: moved away from the rest point, or still there.
  bool moves;
};

class WhatWakes : public Sleeping, public ::testing::WithParamInterface<Wake> {};

TEST_P(WhatWakes, ASleepingBody) {
  const Vec3 at = crate->Node().Position();
  GetParam().act(*this);
  // One step only: the crate must be awake straight after the act, before it could settle and
  // sleep again.
  Steps(1);
  EXPECT_FALSE(body->IsSleeping());
  Steps(50);
  if (GetParam().moves) {
    EXPECT_GT(Distance(crate->Node().Position(), at), 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, WhatWakes,
    ::testing::Values(
        Wake{"a force", [](Sleeping& s) { s.body->AddForce(Vec3(300, 0, 0)); }, true},
        Wake{"an impulse", [](Sleeping& s) { s.body->AddForce(Vec3(3, 0, 0), ForceMode::Impulse); }, true},
        Wake{"a torque", [](Sleeping& s) { s.body->AddTorque(Vec3(0, 300, 0)); }, false},
        Wake{"a velocity", [](Sleeping& s) { s.body->SetVelocity(Vec3(0, 0, 3)); }, true},
        Wake{"its node placed in the air", [](Sleeping& s) { s.crate->Node().SetPosition(Vec3(2, 3, 0)); }, true},
        Wake{"MovePosition", [](Sleeping& s) { s.body->MovePosition(Vec3(2, 3, 0)); }, true},
        Wake{"the kinematic switch there and back",
             [](Sleeping& s) {
               s.body->SetKinematic(true);
               s.Steps(kStepsToSleep);
               s.body->SetKinematic(false);
             },
             false},
        Wake{"a constraint change", [](Sleeping& s) { s.body->SetConstraints(RigidbodyConstraints::FreezeRotation); }, false},
        Wake{"the floor disabled under it", [](Sleeping& s) { s.floor->SetActive(false); }, true},
        Wake{"the floor moved down", [](Sleeping& s) { s.floor->Node().SetPosition(Vec3(0, -3, 0)); }, true},
        Wake{"a static wall moved into it",
             [](Sleeping& s) {
               GameObject& wall = s.Make("Wall", Vec3(-5, 0.5f, 0));
               s.AddBox(wall, Vec3(1, 1, 4));
               s.Steps(kStepsToSleep);
               // The wall now spans x -1.1 to -0.1 and the crate begins at -0.5, so they overlap
               // by 0.4. Pushing the crate out moves it well past the 0.1 asked for.
               wall.Node().SetPosition(Vec3(-0.6f, 0.5f, 0));
             },
             true},
        Wake{"an awake body falling onto it",
             [](Sleeping& s) {
               GameObject& ball = s.Make("Ball", Vec3(0.3f, 1.4f, 0));
               ball.AddComponent<SphereCollider>().SetRadius(0.3f);
               s.Body(ball).SetMass(20);
               // The ball's bottom starts at 1.1 and the crate's top is at 1.0, so it lands within
               // about 8 steps of 0.02 s. 15 steps take in the impact but fall far short of the
               // two seconds a body needs to sleep.
               s.Steps(15);
             },
             false},
        Wake{"the gravity changed", [](Sleeping& s) { s.world().SetGravity(Vec3(0, 9.81f, 0)); }, true}),
    [](const auto& info) { return physics_test::TestName(info.param.name); });

TEST_F(Sleeping, AVolumeMovedOntoASleepingBodyEntersAndMovedOffLeaves) {
  GameObject& volume = Make("Volume", Vec3(6, 0.5f, 0));
  AddBox(volume, Vec3(2), true);
  auto& volumeLog = volume.AddComponent<MomentLog>();
  Steps(kStepsToSleep);
  ASSERT_TRUE(body->IsSleeping());
  ASSERT_TRUE(volumeLog.seen.empty());

  volume.Node().SetPosition(Vec3(0.5f, 0.5f, 0));
  Steps(1);
  EXPECT_EQ(volumeLog.seen, (std::vector<std::string>{"TE:Crate"}));
  EXPECT_EQ(crateLog->Count("TE:Volume"), 1);

  // Left alone together, both asleep: no further moments.
  Steps(kStepsToSleep);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(volumeLog.seen.size(), 1u);

  // Just clear of the crate, the boxes' bounds still overlapping.
  volume.Node().SetPosition(Vec3(1.52f, 0.5f, 0));
  // The volume's near face is at 0.52 and the crate's at 0.5, so the leave has to come from the
  // shapes being apart, not from their bounds parting.
  Steps(1);
  EXPECT_EQ(volumeLog.seen, (std::vector<std::string>{"TE:Crate", "TL:Crate"}));
  EXPECT_EQ(crateLog->Count("TL:Volume"), 1);
}

TEST_F(Sleeping, AVolumeEnabledAroundASleepingBodyEntersAndDisabledLeaves) {
  GameObject& volume = Make("Volume", Vec3(0, 0.5f, 0));
  // Switched off before it gets its collider, so that the volume appears to the world in one go,
  // with its log in place.
  volume.SetActive(false);
  AddBox(volume, Vec3(3), true);
  auto& volumeLog = volume.AddComponent<MomentLog>();
  volume.SetActive(true);
  Steps(1);
  EXPECT_EQ(volumeLog.seen, (std::vector<std::string>{"TE:Crate"}));
  Steps(kStepsToSleep);
  volume.SetActive(false);
  // No step runs in between: the leave must be delivered by SetActive itself.
  EXPECT_EQ(crateLog->Count("TL:Volume"), 1);
}

TEST_F(Sleeping, ABodyThatWakesAndLeavesAVolumeItSleptInLeavesItOnce) {
  GameObject& volume = Make("Volume", Vec3(0, 0.5f, 0));
  AddBox(volume, Vec3(3), true);
  auto& volumeLog = volume.AddComponent<MomentLog>();
  Steps(kStepsToSleep);
  ASSERT_TRUE(body->IsSleeping());
  body->SetVelocity(Vec3(10, 0, 0));
  Steps(50);
  // Waking inside the volume must not count as a second entry. To get clear the crate travels 2:
  // 1.5 for the volume's half width and 0.5 for its own.
  EXPECT_EQ(volumeLog.seen, (std::vector<std::string>{"TE:Crate", "TL:Crate"}));
}

}  // namespace
