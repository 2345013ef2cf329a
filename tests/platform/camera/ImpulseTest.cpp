// Camera shake: the envelope and noise of an impulse, and the live view
// shaking while impulses are in flight and settling after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "RigFixture.h"
#include "platform/camera/CameraRig.h"
#include "platform/camera/Impulse.h"
#include "platform/camera/ImpulseSource.h"

using namespace camera_testing;

namespace {

TEST(ImpulseEnvelope, RisesHoldsAndFalls) {
  struct Case {
    float age, expected;
  };
  // Duration 1, attack 0.2, decay 0.4.
  const Case cases[] = {{-0.1f, 0}, {0, 0}, {0.1f, 0.5f}, {0.2f, 1}, {0.5f, 1}, {0.8f, 0.5f}, {1.0f, 0}, {2, 0}};
  for (const Case& c : cases) EXPECT_NEAR(ImpulseEnvelope(c.age, 1, 0.2f, 0.4f), c.expected, 1e-5f) << c.age;
  // Attack and decay longer than the whole share it in proportion.
  EXPECT_NEAR(ImpulseEnvelope(0.25f, 1, 1, 1), 0.5f, 1e-5f);
  // No attack: full strength from the start.
  EXPECT_EQ(ImpulseEnvelope(0, 1, 0, 0.5f), 1);
}

TEST(ImpulseNoise, SmoothBoundedAndSeeded) {
  float lo = 1, hi = -1;
  for (int i = 0; i <= 2000; ++i) {
    const float x = static_cast<float>(i) * 0.01f;
    const float n = ImpulseNoise(7, x);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
    // Neighbouring samples stay close: no jumps between lattice points.
    EXPECT_LT(std::abs(ImpulseNoise(7, x + 0.001f) - n), 0.01f);
  }
  EXPECT_GE(lo, -1);
  EXPECT_LE(hi, 1);
  EXPECT_LT(lo, -0.5f);
  EXPECT_GT(hi, 0.5f);
  EXPECT_EQ(ImpulseNoise(7, 3.3f), ImpulseNoise(7, 3.3f));
  EXPECT_NE(ImpulseNoise(7, 3.3f), ImpulseNoise(8, 3.3f));
  // Far along (a long shake of a high frequency) the lattice index never overflows.
  for (float x : {1e19f, -1e19f, 3e38f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    const float far = ImpulseNoise(7, x);
    EXPECT_TRUE(far >= -1 && far <= 1) << x;
  }
}

struct Shake : RigFixture {
  VirtualCamera* view = nullptr;
  ImpulseSource* source = nullptr;
  void SetUp() override {
    RigFixture::SetUp();
    view = &Fixed("View", 10, {0, 5, -10});
    GameObject& go = Node("Shaker", {0, 0, 0});
    source = &go.AddComponent<ImpulseSource>();
    source->amplitude = 0.5f;
    source->duration = 0.5f;
    source->decayTime = 0.2f;
    source->seed = 42;
    t.Frames(1);
  }

  // The shake offset of each of `frames` frames.
  std::vector<Vec3> Record(int frames) {
    std::vector<Vec3> out;
    for (int i = 0; i < frames; ++i) {
      t.Frames(1);
      out.push_back(Shown() - view->State().position);
    }
    return out;
  }
};

TEST_F(Shake, ShakesAlongTheKickThenSettles) {
  source->GenerateImpulse();
  const std::vector<Vec3> offsets = Record(29);
  float largest = 0;
  for (const Vec3& o : offsets) {
    // The default kick is straight down: the view moves up and down only.
    EXPECT_NEAR(o.x, 0, 1e-6f);
    EXPECT_NEAR(o.z, 0, 1e-6f);
    EXPECT_LE(std::abs(o.y), 0.5f + 1e-6f);
    largest = std::max(largest, std::abs(o.y));
  }
  EXPECT_GT(largest, 0.05f);
  t.Frames(2);
  // Past its duration the view is the camera's own again, exactly.
  EXPECT_EQ(Shown(), view->State().position);
  EXPECT_EQ(brain->Output().position, brain->UnshakenOutput().position);
  EXPECT_EQ(CameraRig::Of(t.engine()).ActiveImpulseCount(), 0);
}

// The shake offsets of one impulse in a fresh engine.
std::vector<Vec3> ShakeRun(std::uint64_t engineSeed, int sourceSeed, int impulses = 1) {
  testing_support::EngineOptions options;
  options.seed = engineSeed;
  testing_support::TestEngine t(options);
  GameObject& main = t.engine().CreateObject("Main Camera");
  auto& brain = main.AddComponent<CameraBrain>();
  GameObject& view = t.engine().CreateObject("View");
  view.AddComponent<VirtualCamera>();
  auto& source = t.engine().CreateObject("Shaker").AddComponent<ImpulseSource>();
  source.seed = sourceSeed;
  t.Frames(1);
  std::vector<Vec3> out;
  for (int k = 0; k < impulses; ++k) {
    source.GenerateImpulseWithForce(2);
    for (int i = 0; i < 20; ++i) {
      t.Frames(1);
      out.push_back(brain.Output().position - brain.UnshakenOutput().position);
    }
    t.Frames(20);
  }
  return out;
}

TEST(ShakeRuns, TheSameSeedShakesTheSameWay) {
  const std::vector<Vec3> first = ShakeRun(1, 42);
  EXPECT_EQ(ShakeRun(1, 42), first);
  // The run's seed plays no part: shakes do not draw on the global generator.
  EXPECT_EQ(ShakeRun(99, 42), first);
  EXPECT_NE(ShakeRun(1, 43), first);
  // Successive impulses of one source follow its sequence: the second differs.
  const std::vector<Vec3> two = ShakeRun(1, 42, 2);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), two.begin()));
  EXPECT_FALSE(std::equal(first.begin(), first.end(), two.begin() + 20));
}

TEST_F(Shake, GainAndReach) {
  brain->impulseGain = 0;
  source->GenerateImpulse();
  const std::vector<Vec3> muted = Record(10);
  for (const Vec3& o : muted) EXPECT_EQ(o, Vec3(0));
  t.Frames(30);

  brain->impulseGain = 1;
  // The view stands about 11 units away: a reach of 5 does not get there.
  source->dissipationDistance = 5;
  source->GenerateImpulse();
  for (const Vec3& o : Record(10)) EXPECT_EQ(o, Vec3(0));
  t.Frames(30);
  source->dissipationDistance = 100;
  source->GenerateImpulseAt({0, 0, 0}, {3, 0, 0});
  float largest = 0;
  for (const Vec3& o : Record(10)) {
    EXPECT_NEAR(o.y, 0, 1e-6f);
    largest = std::max(largest, std::abs(o.x));
  }
  EXPECT_GT(largest, 0.01f);
}

TEST_F(Shake, AFullBufferMakesRoomAndEverythingSettles) {
  for (int i = 0; i < CameraRig::kMaxImpulses + 5; ++i) source->GenerateImpulse();
  CameraRig& rig = CameraRig::Of(t.engine());
  EXPECT_EQ(rig.ActiveImpulseCount(), CameraRig::kMaxImpulses);
  t.Frames(40);
  EXPECT_EQ(rig.ActiveImpulseCount(), 0);
  EXPECT_EQ(source->ImpulsesSent(), CameraRig::kMaxImpulses + 5);
}

}  // namespace
