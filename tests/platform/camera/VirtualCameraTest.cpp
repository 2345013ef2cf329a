// Where a virtual camera puts itself and where it looks: follow offsets in
// each space, the look-at aim, damping and snapping.
#include <gtest/gtest.h>

#include "RigFixture.h"

using namespace camera_testing;

namespace {

struct Follow : RigFixture {
  GameObject* target = nullptr;
  VirtualCamera* vcam = nullptr;
  void SetUp() override {
    RigFixture::SetUp();
    target = &Node("Target", {10, 0, 0});
    vcam = &Fixed("Vcam", 10, {0, 0, 0});
    vcam->follow = &target->Node();
    vcam->followOffset = {0, 2, -6};
  }
};

TEST_F(Follow, OffsetInEachSpace) {
  // The target turned 90 degrees to the right (facing +x) and pitched 30
  // degrees down.
  target->Node().SetRotation(Euler(30, 90, 0));
  struct Case {
    FollowSpace space;
    Vec3 expected;
  };
  const Quat full = Euler(30, 90, 0);
  const Case cases[] = {
      {FollowSpace::World, {10, 2, -6}},
      {FollowSpace::TargetHeading, {4, 2, 0}},
      {FollowSpace::Target, Vec3(10, 0, 0) + full * Vec3(0, 2, -6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.space));
    vcam->followSpace = c.space;
    t.Frames(1);
    ExpectNear(vcam->State().position, c.expected);
    ExpectNear(vcam->Node().Position(), c.expected);
  }
}

TEST_F(Follow, LooksAtItsTargetWithAnOffsetInTheTargetsSpace) {
  vcam->followSpace = FollowSpace::World;
  vcam->followOffset = {0, 0, -10};
  vcam->lookAt = &target->Node();
  vcam->lookAtOffset = {0, 0, 10};
  target->Node().SetRotation(Euler(0, 90, 0));  // the offset points along +x
  t.Frames(1);
  // From (10, 0, -10) towards (20, 0, 0): 45 degrees to the right.
  EXPECT_LT(Angle(vcam->State().rotation, Euler(0, 45, 0)), 1e-2f);
}

TEST_F(Follow, WithoutTargetsTheNodeDecides) {
  VirtualCamera& free = Fixed("Free", 1, {1, 2, 3});
  free.Node().SetRotation(Euler(0, 30, 0));
  t.Frames(1);
  ExpectNear(free.State().position, {1, 2, 3});
  EXPECT_LT(Angle(free.State().rotation, Euler(0, 30, 0)), 1e-3f);
  // A target that is destroyed leaves the camera where it was.
  t.Frames(1);
  const Vec3 placed = vcam->State().position;
  DestroyImmediate(*target);
  t.Frames(2);
  ExpectNear(vcam->State().position, placed);
}

TEST_F(Follow, DampingCoversTheWayAtAFrameRateIndependentPace) {
  vcam->followSpace = FollowSpace::World;
  vcam->followOffset = {0, 0, 0};
  vcam->followDamping = 0.5f;
  t.Frames(1);
  // Enabling snaps: the first update lands on the target.
  ExpectNear(vcam->State().position, {10, 0, 0});
  target->Node().SetPosition({20, 0, 0});
  t.Frames(1);
  ExpectNear(vcam->State().position, {10 + 10 * DampFactor(0.5f, 1.0f / 60), 0, 0});
  // After `damping` seconds 99% of the way is covered, whatever the frame rate.
  t.Frames(29);
  EXPECT_NEAR(vcam->State().position.x, 19.9f, 1e-3f);
  const float x0 = vcam->State().position.x;
  target->Node().SetPosition({30, 0, 0});
  t.Frames(5, 0.1);
  EXPECT_NEAR(vcam->State().position.x, 30 - (30 - x0) * 0.01f, 1e-3f);
}

TEST_F(Follow, AimDampingTurnsGradually) {
  vcam->followSpace = FollowSpace::World;
  vcam->followOffset = {0, 0, -10};
  vcam->lookAt = &target->Node();
  vcam->aimDamping = 1;
  t.Frames(1);
  EXPECT_LT(Angle(vcam->State().rotation, Identity()), 1e-3f);
  // Moving the camera sideways leaves the target 45 degrees off to the left.
  target->Node().SetPosition({0, 0, 0});
  vcam->followSpace = FollowSpace::World;
  vcam->followOffset = {10, 0, -10};
  t.Frames(1);
  const float turned = Angle(vcam->State().rotation, Identity());
  EXPECT_GT(turned, 0.1f);
  EXPECT_LT(turned, 5.0f);
  t.Frames(60);
  EXPECT_LT(Angle(vcam->State().rotation, Euler(0, -45, 0)), 0.5f);
}

TEST_F(Follow, ReenablingSnapsAgain) {
  vcam->followSpace = FollowSpace::World;
  vcam->followOffset = {0, 0, 0};
  vcam->followDamping = 2;
  t.Frames(1);
  vcam->Owner().SetActive(false);
  target->Node().SetPosition({50, 0, 0});
  vcam->Owner().SetActive(true);
  t.Frames(1);
  ExpectNear(vcam->State().position, {50, 0, 0});
}

TEST(DampFactor, Limits) {
  EXPECT_EQ(DampFactor(0, 0.1f), 1);
  EXPECT_EQ(DampFactor(-1, 0.1f), 1);
  EXPECT_EQ(DampFactor(1, 0), 0);
  EXPECT_NEAR(DampFactor(1, 1), 0.99f, 1e-5f);
  // Two half steps cover as much as one whole one.
  const float half = DampFactor(1, 0.05f);
  EXPECT_NEAR(1 - (1 - half) * (1 - half), DampFactor(1, 0.1f), 1e-6f);
}

}  // namespace
