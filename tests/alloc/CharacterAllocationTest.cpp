// Locomotion allocates nothing in steady play: neither a move on its own nor
// whole frames of the proving ground with the player walking, running,
// turning, jumping and landing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/CharacterController.h"
#include "platform/input/Input.h"
#include "platform/routine/Routine.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using platform::Vec3;

// The engine's routine table grows until enough finished routines pile up to
// be swept; footsteps start one now and then, so without this the table's
// growth would show up in the counted frames. Running many short routines
// once grows it to its working size.
class RoutinePrimer : public platform::Behaviour {
 public:
  void Prime(int n) {
    for (int i = 0; i < n; ++i) StartRoutine(OneFrame());
  }

 private:
  static platform::Routine OneFrame() { co_await platform::NextFrame{}; }
};

class SteadyLocomotion : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  character::CharacterController* c = nullptr;

  void SetUp() override {
    ASSERT_NE(t.engine().Scenes().LoadNow("Proving Ground"), nullptr);
    c = t.Object("Player").GetComponent<character::CharacterController>();
    t.engine().CreateObject("Primer").AddComponent<RoutinePrimer>().Prime(256);
  }
  platform::ScriptedInput& Script() { return t.engine().GetService<platform::Input>().Script(); }
  // Frames with the stick going round once in 4 s, so the player circles near where it is.
  void Circle(int frames) {
    for (int i = 0; i < frames; ++i, ++frame_) {
      const float angle = static_cast<float>(frame_ % 240) * (2 * platform::kPi / 240);
      Script().SetAxis("Horizontal", std::sin(angle));
      Script().SetAxis("Vertical", std::cos(angle));
      t.Frames(1);
    }
  }
  // Circles at a walk, a jump, circles at a run, a running jump: 600 frames.
  void Play() {
    Circle(150);
    Script().Tap("Jump");
    Circle(150);
    Script().Tap("Run");
    Circle(150);
    Script().Tap("Jump");
    Circle(149);
    Script().Tap("Run");
    Circle(1);
  }

 private:
  long frame_ = 0;
};

TEST_F(SteadyLocomotion, AMoveAllocatesNothing) {
  t.Object("Followers").SetActive(false);
  t.Frames(30);
  for (int i = 0; i < 10; ++i) c->Move(Vec3(0.3f, 0, 1), false);
  testing_support::StartCountingAllocations();
  for (int i = 0; i < 1000; ++i) c->Move(Vec3(0.3f, 0, 1), i % 100 == 0);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_NE(c->m_TurnAmount, 0) << "the moves did turn the character";
}

TEST_F(SteadyLocomotion, ThePlayersFramesAllocateNothing) {
  t.Object("Followers").SetActive(false);
  Play();  // warm-up: every state, transition and contact has been met once
  const Vec3 from = t.Object("Player").Node().Position();
  testing_support::StartCountingAllocations();
  Play();
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_GT(platform::Distance(from, t.Object("Player").Node().Position()), 1) << "the player did move";
}

TEST_F(SteadyLocomotion, FramesWithTheFollowersAllocateNothing) {
  Play();
  testing_support::StartCountingAllocations();
  Play();
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

}  // namespace
