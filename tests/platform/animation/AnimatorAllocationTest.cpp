// Steady play allocates nothing: parameters, transitions, cross-fades, state
// behaviours, events and root motion all run on what binding prepared.
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "support/AllocationCounter.h"

using namespace platform;
using animtest::World;

namespace {

// One frame of what the locomotion code does to a humanoid's animator, with a
// jump and a landing every two seconds.
void Drive(Animator& a, int frame, float dt) {
  const int phase = frame % 120;
  a.SetFloat("Walk", phase < 60 ? 1.0f : 0.0f);
  a.SetFloat("Turn", 0.3f, 0.1f, dt);
  a.SetFloat("Run", phase < 30 ? 100.0f : 3.0f, 0.5f, dt);
  a.SetBool("OnGround", phase < 80 || phase > 110);
  a.SetBool("CanMove", true);
  a.SetFloat("JumpHeight", phase < 80 ? 0.0f : 4.0f, 0.1f, dt);
  a.SetFloat("JumpForward", 0.5f, 0.1f, dt);
  a.SetFloat("AngleDeltaRad", 0.2f);
  const bool jumping = a.GetBool("Jumping");
  (void)a.GetBool("Interacting");
  if (phase == 80) a.CrossFadeInFixedTime("Jump", 0.1f);
  if (phase > 110 && jumping && !a.GetCurrentStateInfo().IsName("Land")) a.CrossFadeInFixedTime("Land", 0.1f);
  a.SetSpeed(phase < 60 ? 1.2f : 1.0f);
}

TEST(AnimatorAllocation, NoneInSteadyPlay) {
  World world{ZUMBREL_CONTENT_DIR};
  std::vector<Animator*> humanoids;
  for (int i = 0; i < 10; ++i) {
    auto& go = world.Make("Humanoid " + std::to_string(i));
    auto& a = go.AddComponent<Animator>();
    a.SetController("humanoid");
    go.AddComponent<animtest::MotionTaker>();
    humanoids.push_back(&a);
  }
  // A walker with footstep events, applying its own root motion.
  std::string error;
  auto walkerController =
      LoadAnimatorControllerFile(ZUMBREL_TEST_FIXTURES "/animation/animators/walker.json", animtest::TestRegistry(), error);
  ASSERT_NE(walkerController, nullptr) << error;
  auto& walkerObject = world.Make("Walker");
  auto& walker = walkerObject.AddComponent<Animator>();
  walker.SetController(walkerController);
  auto& sink = walkerObject.AddComponent<animtest::EventSink>();
  sink.quiet = true;
  walker.SetFloat("Speed", 1);

  constexpr float kDt = 1.0f / 60;
  int frame = 0;
  int jumps = 0;
  const auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      const bool wasJumping = humanoids[0]->GetBool("Jumping");
      for (Animator* a : humanoids) Drive(*a, frame, kDt);
      world.Frames(1, kDt);
      if (!wasJumping && humanoids[0]->GetBool("Jumping")) ++jumps;
    }
  };
  run(240);  // every path once: lists and buffers reach their size
  const int stepsBefore = sink.steps;
  jumps = 0;
  testing_support::StartCountingAllocations();
  run(600);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_EQ(sink.steps - stepsBefore, 40) << "two steps per half-second loop";
  EXPECT_EQ(jumps, 5) << "the humanoids jumped and landed throughout";
  EXPECT_TRUE(world.Warnings().empty()) << world.Warnings()[0];
}

}  // namespace
