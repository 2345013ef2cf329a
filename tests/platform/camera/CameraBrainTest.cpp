// The brain: which camera is live, blends and cuts between live cameras,
// the update methods, overrides, and the pose it writes.
#include <gtest/gtest.h>

#include "RigFixture.h"
#include "platform/camera/CameraRig.h"

using namespace camera_testing;

namespace {


struct Brain : RigFixture {};

TEST_F(Brain, LiveCameraIsTheHighestPriority) {
  VirtualCamera& low = Fixed("Low", 5, {0, 0, 0});
  VirtualCamera& high = Fixed("High", 11, {10, 0, 0});
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &high);
  // The first live camera is cut to: nothing was shown before.
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(Shown(), {10, 0, 0});

  high.priority = 0;
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &low);
  EXPECT_TRUE(brain->IsBlending());
}

TEST_F(Brain, TiesGoToTheCameraActivatedLast) {
  VirtualCamera& a = Fixed("A", 10, {1, 0, 0});
  VirtualCamera& b = Fixed("B", 10, {2, 0, 0});
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &b);
  // Switching A off and on again makes it the newest of the two.
  a.Owner().SetActive(false);
  a.Owner().SetActive(true);
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &a);
}

TEST_F(Brain, InactiveAndDisabledCamerasNeverGoLive) {
  VirtualCamera& base = Fixed("Base", 1, {0, 0, 0});
  VirtualCamera& off = Fixed("Off", 50, {5, 0, 0});
  VirtualCamera& disabled = Fixed("Disabled", 40, {6, 0, 0});
  off.Owner().SetActive(false);
  disabled.SetEnabled(false);
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &base);
  // Destroying the live camera hands over to the next one.
  VirtualCamera& top = Fixed("Top", 30, {7, 0, 0});
  t.Frames(1);
  ASSERT_EQ(brain->LiveCamera(), &top);
  DestroyImmediate(top.Owner());
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &base);
}

TEST_F(Brain, WithoutAnyCameraTheViewStaysPut) {
  brain->Node().SetPosition({3, 4, 5});
  t.Frames(2);
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  ExpectNear(Shown(), {3, 4, 5});
  VirtualCamera& only = Fixed("Only", 10, {1, 0, 0});
  t.Frames(1);
  ExpectNear(Shown(), {1, 0, 0});
  only.Owner().SetActive(false);
  t.Frames(3);
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  ExpectNear(Shown(), {1, 0, 0});
}

TEST_F(Brain, BlendFollowsTheDefaultBlendAndEnds) {
  brain->defaultBlend = {BlendStyle::Linear, 1.0f, {}};
  Fixed("From", 10, {0, 0, 0}, 40);
  VirtualCamera& to = Fixed("To", 5, {10, 0, 0}, 80);
  t.Frames(1);
  to.priority = 20;
  t.Frames(1);
  // The frame that sees the change still shows where the blend starts.
  ASSERT_TRUE(brain->IsBlending());
  ExpectNear(Shown(), {0, 0, 0});
  t.Frames(30);
  const CameraBlend* blend = brain->ActiveBlend();
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->to.Get(), &to);
  EXPECT_NEAR(blend->Progress(), 0.5f, 1e-4f);
  ExpectNear(Shown(), {5, 0, 0}, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 60, 1e-2f);
  t.Frames(31);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveBlend(), nullptr);
  ExpectNear(Shown(), {10, 0, 0});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
}

TEST_F(Brain, EaseInOutHalfwayIsHalfway) {
  // The default: ease in-out over 2 s.
  Fixed("From", 10, {0, 0, 0});
  VirtualCamera& to = Fixed("To", 5, {0, 0, 8});
  t.Frames(1);
  to.priority = 20;
  t.Frames(1 + 30);
  ExpectNear(Shown(), {0, 0, 8 * BlendWeight(BlendStyle::EaseInOut, 0.25f)}, 1e-3f);
  t.Frames(30);
  ExpectNear(Shown(), {0, 0, 4}, 1e-3f);
}

TEST_F(Brain, CutsAreInstant) {
  struct Case {
    const char* name;
    BlendDefinition blend;
  };
  const Case cases[] = {{"cut style", {BlendStyle::Cut, 2.0f, {}}},
                        {"zero duration", {BlendStyle::EaseInOut, 0.0f, {}}}};
  Fixed("Base", 1, {0, 0, 0});
  t.Frames(1);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    brain->defaultBlend = c.blend;
    VirtualCamera& next = Fixed("Next" + std::to_string(n), 100 + n, {20.0f + n, 0, 0});
    ++n;
    t.Frames(1);
    EXPECT_EQ(brain->LiveCamera(), &next);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Shown(), next.Node().Position());
  }
}

TEST_F(Brain, ChangeDuringABlendStartsFromTheViewOnScreen) {
  brain->defaultBlend = {BlendStyle::Linear, 1.0f, {}};
  Fixed("A", 10, {0, 0, 0});
  VirtualCamera& b = Fixed("B", 5, {10, 0, 0});
  VirtualCamera& c = Fixed("C", 1, {0, 10, 0});
  t.Frames(1);
  b.priority = 20;
  t.Frames(1 + 30);
  const Vec3 midway = Shown();
  c.priority = 30;
  t.Frames(1);
  // No jump: the new blend begins at the frozen mid-blend view.
  ExpectNear(Shown(), midway);
  const CameraBlend* blend = brain->ActiveBlend();
  ASSERT_NE(blend, nullptr);
  EXPECT_FALSE(blend->from);
  EXPECT_EQ(blend->to.Get(), &c);
  t.Frames(30);
  ExpectNear(Shown(), (midway + Vec3(0, 10, 0)) * 0.5f, 1e-3f);
}

TEST_F(Brain, BlendFromACameraTracksItWhileItMoves) {
  brain->defaultBlend = {BlendStyle::Linear, 1.0f, {}};
  GameObject& target = Node("Target", {0, 0, 0});
  VirtualCamera& from = Fixed("From", 10, {0, 0, 0});
  from.follow = &target.Node();
  from.followOffset = {0, 0, 0};
  VirtualCamera& to = Fixed("To", 5, {0, 0, 0});
  t.Frames(1);
  to.priority = 20;
  t.Frames(1 + 30);
  target.Node().SetPosition({10, 0, 0});
  t.Frames(1);
  // Half of the way from the moved camera to the other one.
  ExpectNear(Shown(), {10 * (1 - 31.0f / 60), 0, 0}, 1e-3f);
}

TEST_F(Brain, WritesThePoseToItsNodeAndTheLensToItsCamera) {
  VirtualCamera& v = Fixed("V", 10, {1, 2, 3}, 35);
  v.Node().SetRotation(Euler(0, 90, 0));
  t.Frames(1);
  ExpectNear(Shown(), {1, 2, 3});
  EXPECT_LT(Angle(brain->Node().Rotation(), Euler(0, 90, 0)), 1e-3f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 35);
  EXPECT_EQ(brain->OutputCamera(), camera);
}

// ---- Update methods ---------------------------------------------------------

struct Mover : Behaviour {
  Vec3 stepVelocity{0};
  Vec3 frameVelocity{0};
  void OnPhysicsStep() override { Node().Translate(stepVelocity * Time::Delta()); }
  void OnFrame() override { Node().Translate(frameVelocity * Time::Delta()); }
};

struct UpdateMethods : RigFixture {
  GameObject* target = nullptr;
  VirtualCamera* follower = nullptr;
  void SetUp() override {
    RigFixture::SetUp();
    target = &Node("Target");
    follower = &Fixed("Follower", 10, {0, 0, 0});
    follower->follow = &target->Node();
    follower->followOffset = {0, 0, -5};
  }
};

TEST_F(UpdateMethods, ManualDoesNothingUntilTold) {
  brain->SetUpdateMethod(static_cast<int>(CameraUpdateMethod::Manual));
  brain->Node().SetPosition({9, 9, 9});
  t.Frames(5);
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  ExpectNear(Shown(), {9, 9, 9});
  // The virtual camera is not updated either: nothing asks for it.
  ExpectNear(follower->Node().Position(), {0, 0, 0});
  brain->ManualUpdate();
  EXPECT_EQ(brain->LiveCamera(), follower);
  ExpectNear(Shown(), {0, 0, -5});
}

TEST_F(UpdateMethods, LateUpdatesOncePerFrameAfterFrameMoves) {
  brain->updateMethod = CameraUpdateMethod::LateUpdate;
  target->AddComponent<Mover>().frameVelocity = {60, 0, 0};
  t.Frames(1);
  // The frame's own move is already in the view of the same frame.
  ExpectNear(Shown(), {1, 0, -5});
  t.Frames(1);
  ExpectNear(Shown(), {2, 0, -5});
}

TEST_F(UpdateMethods, PhysicsStepUpdatesOnlyInSteps) {
  brain->updateMethod = CameraUpdateMethod::PhysicsStep;
  // 1/60 s frames against 0.02 s steps: the first frame has no step.
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), follower);
  ExpectNear(Shown(), {0, 0, -5});
  // Time scale 0 runs no steps: a moved target is not followed.
  Time::SetScale(0);
  target->Node().SetPosition({4, 0, 0});
  t.Frames(3);
  ExpectNear(Shown(), {0, 0, -5});
  Time::SetScale(1);
  t.Frames(2);
  ExpectNear(Shown(), {4, 0, -5});
}

TEST_F(UpdateMethods, PhysicsStepDampsWithTheFixedStep) {
  brain->updateMethod = CameraUpdateMethod::PhysicsStep;
  follower->followDamping = 1;
  t.Frames(2);  // one step: the camera snaps to its target
  target->Node().SetPosition({10, 0, 0});
  t.Frames(1);  // one more step of 0.02 s
  ExpectNear(Shown(), {10 * DampFactor(1, 0.02f), 0, -5}, 1e-4f);
}

TEST_F(UpdateMethods, SmartUpdatesEachCameraInThePhaseThatMovesItsTarget) {
  brain->updateMethod = CameraUpdateMethod::SmartUpdate;
  follower->followDamping = 0.5f;
  auto& mover = target->AddComponent<Mover>();
  mover.stepVelocity = {5, 0, 0};
  // Frames 2..6 each run one step, frame 7 none (1/60 s against 0.02 s).
  t.Frames(6);
  const Vec3 beforeStepless = Shown();
  t.Frames(1);
  // Updated in steps only: a frame without a step leaves the damped camera
  // where it was, although it has not caught up with its target.
  ExpectNear(Shown(), beforeStepless, 1e-6f);
  EXPECT_LT(Shown().x, target->Node().Position().x - 0.01f);

  // The same target moved by frame updates makes the camera a late one:
  // damping goes on every frame.
  mover.stepVelocity = {0, 0, 0};
  mover.frameVelocity = {5, 0, 0};
  t.Frames(2);
  mover.frameVelocity = {0, 0, 0};
  const Vec3 before = Shown();
  t.Frames(1);
  EXPECT_GT(Shown().x, before.x);
}

TEST_F(UpdateMethods, SetUpdateMethodIgnoresUnknownNumbers) {
  brain->SetUpdateMethod(2);
  EXPECT_EQ(brain->updateMethod, CameraUpdateMethod::SmartUpdate);
  brain->SetUpdateMethod(4);
  brain->SetUpdateMethod(-1);
  EXPECT_EQ(brain->updateMethod, CameraUpdateMethod::SmartUpdate);
}

// ---- Overrides --------------------------------------------------------------

TEST_F(Brain, OverrideShowsItsCamerasWhateverTheirPriority) {
  brain->defaultBlend = {BlendStyle::Linear, 1.0f, {}};
  VirtualCamera& normal = Fixed("Normal", 10, {0, 0, 0});
  VirtualCamera& shotA = Fixed("ShotA", 0, {10, 0, 0});
  VirtualCamera& shotB = Fixed("ShotB", 0, {20, 0, 0});
  t.Frames(1);
  brain->SetOverride(&shotA, &shotB, 0.25f);
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &shotB);
  ExpectNear(Shown(), {12.5f, 0, 0});
  brain->ClearOverride();
  t.Frames(1);
  // Back to the priority choice, blending from the last override view.
  EXPECT_EQ(brain->LiveCamera(), &normal);
  ASSERT_TRUE(brain->IsBlending());
  ExpectNear(Shown(), {12.5f, 0, 0});
  t.Frames(61);
  ExpectNear(Shown(), {0, 0, 0});
}

}  // namespace
