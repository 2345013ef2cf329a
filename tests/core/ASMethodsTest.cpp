// The math helpers' formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ASMethods.h"
#include "core/MinMax.h"
#include "support/Testing.h"

using namespace platform;
using core::ASMethods;
using testing_support::TestEngine;

namespace {

// Compares the math helpers with hand-worked results: exponential damping, turning toward a point,
// aligning nodes, choosing the nearest node and clamping to a range. The turning and placing tests
// need a TestEngine for their nodes, and the smoothed LookAt also takes its time step from the
// engine, so a frame has to run before it.
TEST(ASMethods, DampMovesAnExponentialFractionOfTheWayThatIsClamped) {
  const struct {
    float source, target, speed, dt, expected;
  } cases[] = {
      {0, 1, 5, 0.1f, 0.3934693f},    // 1 - e^-0.5
      {2, 10, 5, 0.1f, 5.1477544f},   // 2 + 8 (1 - e^-0.5)
      {10, 2, 1, 1.0f, 4.9430355f},   // 10 - 8 (1 - e^-1)
      {2, 10, 5, 0, 2},               // no time, no move
      {2, 10, 1e6f, 1, 10},           // never past the target
      {2, 10, -5, 0.1f, 2},           // a negative speed never moves away
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ASMethods::Damp(c.source, c.target, c.speed, c.dt), c.expected, 1e-5f)
        << c.source << " to " << c.target << " at " << c.speed << " over " << c.dt;
  // Two half steps land where one whole step does: the result does not depend on the frame rate.
  EXPECT_NEAR(ASMethods::Damp(ASMethods::Damp(0.0f, 1.0f, 3.0f, 0.05f), 1.0f, 3.0f, 0.05f),
              ASMethods::Damp(0.0f, 1.0f, 3.0f, 0.1f), 1e-6f);
  // Speed 5 over 0.1 s covers 0.3934693 of the way on each axis: times 2 gives 0.7869387, times -4
  // gives -1.5738773.
  const Vec3 v = ASMethods::Damp(Vec3(0), Vec3(1, 2, -4), 5.0f, 0.1f);
  EXPECT_NEAR(v.x, 0.3934693f, 1e-5f);
  EXPECT_NEAR(v.y, 0.7869387f, 1e-5f);
  EXPECT_NEAR(v.z, -1.5738773f, 1e-5f);
}

TEST(ASMethods, SmoothedLookAtTurnsTheDampedFractionOfTheAnglePerFrame) {
  TestEngine t;
  Transform& n = t.engine().CreateObject("N").Node();
  t.Frames(1);  // delta time 1/60
  ASMethods::LookAt(Vec3(10, 0, 0), n, 5.0f);  // the target is 90 degrees to the right
  const float expected = 90.0f * (1.0f - std::exp(-5.0f / 60.0f));  // 7.196 degrees
  const Vec3 f = n.Forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, expected, 1e-3f);
  EXPECT_NEAR(f.y, 0.0f, 1e-6f);
  // No frame passes between the calls, so each uses the same 1/60 s and leaves e^(-1/12), about
  // 0.92, of the angle; 600 of them leave practically nothing.
  for (int i = 0; i < 600; ++i) ASMethods::LookAt(Vec3(10, 3, 0), n, 5.0f);  // above it: still only turns
  EXPECT_NEAR(n.Forward().x, 1.0f, 1e-4f);
  EXPECT_NEAR(n.Forward().y, 0.0f, 1e-4f);
}

TEST(ASMethods, LookAtTurnsAboutTheVerticalOnly) {
  TestEngine t;
  Transform& n = t.engine().CreateObject("N").Node();
  n.SetPosition({1, 0, 1});
  ASMethods::LookAt(Vec3(11, 10, 1), n);  // 10 ahead on x, 10 up
  const Vec3 f = n.Forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  EXPECT_NEAR(f.y, 0.0f, 1e-5f);
  ASMethods::LookAt(n.Position(), n);  // zero direction: identity
  EXPECT_NEAR(n.Forward().z, 1.0f, 1e-6f);
  // The start is not the identity, so a speed of 0 that leaves the rotation alone can be told from
  // a reset.
  n.SetRotation(Euler(0, 45, 0));
  t.Frames(1);
  const Quat before = n.Rotation();
  ASMethods::LookAt(Vec3(-50, 0, 0), n, 0.0f);
  // The absolute value is taken because q and -q are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(before, n.Rotation())), 1.0f, 1e-6f);
}

TEST(ASMethods, AlignPlacesInOneStepAndClosestKeepsTheFirstOfEquals) {
  TestEngine t;
  Transform& a = t.engine().CreateObject("A").Node();
  Transform& b = t.engine().CreateObject("B").Node();
  Transform& c = t.engine().CreateObject("C").Node();
  b.SetPositionAndRotation({3, 1, 2}, Euler(0, 90, 0));
  const auto version = a.Version();
  ASMethods::Align(a, b);
  // A single version step means position and rotation arrived as one change, with no half-placed
  // state in between.
  EXPECT_EQ(a.Version(), version + 1);
  EXPECT_NEAR(a.Position().x, 3, 1e-5f);
  EXPECT_NEAR(a.Forward().x, 1, 1e-5f);
  c.SetPosition({-3, 1, 2});
  Transform* both[] = {&b, &c};
  Transform* from = &t.engine().CreateObject("From").Node();
  from->SetPosition({0, 1, 2});
  // b and c are both 3 units from (0, 1, 2), so their order in the array decides.
  EXPECT_EQ(ASMethods::GetClosestTranfrom(std::span<Transform* const>(both), *from), &b);
  EXPECT_EQ(ASMethods::GetClosestTranfrom(std::span<Transform* const>(), Vec3(0)), nullptr);
  EXPECT_EQ(ASMethods::BoolCondition(true, 1.5f, 2.5f), 1.5f);
  EXPECT_EQ(ASMethods::BoolCondition(false, 1.5f, 2.5f), 2.5f);
}

TEST(MinMax, ClampTestsTheLowerBoundFirst) {
  const core::MinMax r(2, 10);
  EXPECT_EQ(r.Clamp(1), 2);
  EXPECT_EQ(r.Clamp(11), 10);
  EXPECT_EQ(r.Clamp(5), 5);
  const core::MinMax inverted(10, 2);
  // 5 is below the lower bound 10 and gives 10 at once; testing the upper bound first would have
  // given 2.
  EXPECT_EQ(inverted.Clamp(5), 10);
  for (int i = 0; i < 100; ++i) {
    const float v = r.RandomValue();
    EXPECT_GE(v, 2);
    EXPECT_LE(v, 10);
  }
}

}  // namespace
