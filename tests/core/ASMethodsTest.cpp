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

TEST(ASMethods, DampFactorIsClampedExponential) {
  EXPECT_FLOAT_EQ(ASMethods::Damp(2.0f, 10.0f, 5.0f, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(ASMethods::Damp(2.0f, 10.0f, 1e6f, 1.0f), 10.0f);
  EXPECT_FLOAT_EQ(ASMethods::Damp(2.0f, 10.0f, -5.0f, 0.1f), 2.0f);
  const float expected = 0.0f + (1.0f - 0.0f) * (1.0f - std::exp(-0.5f));
  EXPECT_FLOAT_EQ(ASMethods::Damp(0.0f, 1.0f, 5.0f, 0.1f), expected);
  EXPECT_NEAR(expected, 0.3935f, 1e-4f);
  const Vec3 v = ASMethods::Damp(Vec3(0), Vec3(1, 2, -4), 5.0f, 0.1f);
  EXPECT_FLOAT_EQ(v.y, 2.0f * expected);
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
  n.SetRotation(Euler(0, 45, 0));
  t.Frames(1);
  const Quat before = n.Rotation();
  ASMethods::LookAt(Vec3(-50, 0, 0), n, 0.0f);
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
  EXPECT_EQ(a.Version(), version + 1);
  EXPECT_NEAR(a.Position().x, 3, 1e-5f);
  EXPECT_NEAR(a.Forward().x, 1, 1e-5f);
  c.SetPosition({-3, 1, 2});
  Transform* both[] = {&b, &c};
  Transform* from = &t.engine().CreateObject("From").Node();
  from->SetPosition({0, 1, 2});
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
  EXPECT_EQ(inverted.Clamp(5), 10);
  for (int i = 0; i < 100; ++i) {
    const float v = r.RandomValue();
    EXPECT_GE(v, 2);
    EXPECT_LE(v, 10);
  }
}

}  // namespace
