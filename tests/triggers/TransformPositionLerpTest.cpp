// A node following a humanoid's bone: the ramped ease onto the bone, the
// rotation of the humanoid's root, re-parenting while following, restarts.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "triggers/TransformPositionLerp.h"
#include "triggers/VolumeScene.h"

using namespace platform;
using namespace triggers_test;
using testing_support::TestEngine;

namespace {

// A hub, a humanoid whose right hand sits 2 m up and 1 m right, turned a
// quarter about the vertical, and a prop in a box 4 m away.
std::string LerpScene(const std::string& lerpFields) {
  // The fields are spliced in as they come, so the caller supplies valid JSON members without a
  // trailing comma. The hero's quarter turn takes the hand from local (0, 2, -1) to world (-1, 2,
  // 0), while the prop starts at (4, 0, 0).
  return R"({ "scene": "Follow", "objects": [
    { "name": "Hub", "components": [ { "type": "GameManager", "fields": { "Player": "@/Hero#Animator" } } ] },
    { "name": "Hero", "rotation": [0, 90, 0], "components": [ { "type": "Animator", "fields": {
        "avatar": { "RightHand": "Arm/Hand" } } } ],
      "children": [ { "name": "Arm", "children": [ { "name": "Hand", "position": [0, 2, -1] } ] } ] },
    { "name": "Box", "position": [4, 0, 0], "children": [
        { "name": "Prop", "components": [ { "type": "TransformPositionLerp", "fields": { )" +
         lerpFields + R"( } } ] } ] } ] })";
}
// Has no trailing comma, so tests that add fields begin theirs with one.
const char* kHand = R"("m_Animator": "@/Hero#Animator", "BoneToFollow": "RightHand")";

// Each test calls Build first with its own fields; until then `lerp` is null and Prop() can't be
// used.
struct Following : ::testing::Test {
  TestEngine t;
  triggers::TransformPositionLerp* lerp = nullptr;
  void Build(const std::string& fields) {
    t.Load(LerpScene(fields));
    // One frame runs before the test acts, so the components are past their first frame when
    // StartLerp is called.
    t.Frames(1);
    lerp = t.Object("Box/Prop").GetComponent<triggers::TransformPositionLerp>();
  }
  // Held by the component, not by path: following may move it in the hierarchy.
  Transform& Prop() { return lerp->Node(); }
  Vec3 Hand() { return t.Object("Hero/Arm/Hand").Node().Position(); }
  // The fraction of the remaining way covered in the last frame.
  float Covered(Vec3 before) { return glm::length(Prop().Position() - before) / glm::length(Hand() - before); }
};

TEST_F(Following, AtSixtyFramesASecondItCoversAQuarterFirstAndSitsOnTheBoneFromTheFourthFrame) {
  Build(kHand);
  lerp->StartLerp(true);
  // The n-th frame covers n * 1000 / 3600 of the way still left, capped at 1: about 0.28, 0.56 and
  // 0.83, and then 4000 / 3600 counts as the whole way.
  const float expected[] = {1000.0f / 3600, 2000.0f / 3600, 3000.0f / 3600, 1};
  for (float fraction : expected) {
    // Taken anew each frame because the fractions refer to the remaining way, not the first
    // distance. From about 5.39 m the gap shrinks to 3.89, 1.73, 0.29 and 0. Covered divides by
    // that gap, so it can't be asked about a frame that begins on the bone.
    const Vec3 before = Prop().Position();
    t.Frames(1);
    EXPECT_NEAR(Covered(before), fraction, 1e-3f);
  }
  EXPECT_NEAR(glm::length(Prop().Position() - Hand()), 0, 1e-5f);
  // The rotation is the humanoid's root's at once, not the bone's.
  EXPECT_NEAR(Prop().EulerAngles().y, 90, 1e-3f);
}

TEST_F(Following, AtThirtyFramesASecondItIsOnTheBoneFromTheFirstFrame) {
  Build(kHand);
  lerp->StartLerp(true);
  // With a frame twice as long the first fraction is 1000 / 900, already above 1, so the ramp is
  // over in a single frame.
  t.Frames(1, 1.0 / 30);
  EXPECT_NEAR(glm::length(Prop().Position() - Hand()), 0, 1e-5f);
}

TEST_F(Following, OffsetsApplyInThisNodeFrameAndAfterTheHumanoidRotation) {
  Build(std::string(kHand) + R"(, "PositionOffset": [0, 0, 1], "RotationOffset": [0, 0, 30])");
  lerp->StartLerp(true);
  t.Frames(5);
  // The offset is multiplied on the right, so it turns about the humanoid's own axes. The position
  // offset is then turned by the combined rotation: (0, 0, 1) becomes (1, 0, 0), which puts the
  // node at (0, 2, 0).
  const Quat rotation = t.Object("Hero").Node().Rotation() * Euler(0, 0, 30);
  EXPECT_NEAR(glm::dot(Prop().Rotation(), rotation), 1, 1e-5f);
  EXPECT_NEAR(glm::length(Prop().Position() - (Hand() + rotation * Vec3(0, 0, 1))), 0, 1e-4f);
}

TEST_F(Following, StoppingHoldsTheNodeAndAStartRampsUpFromZeroAgain) {
  Build(kHand);
  lerp->StartLerp(true);
  t.Frames(10);
  lerp->StartLerp(false);
  // Moves the bone away after the stop, so a node that still followed would be seen to move.
  t.Object("Hero").Node().SetPosition(Vec3(0, 0, 5));
  const Vec3 held = Prop().Position();
  t.Frames(5);
  // Compared exactly, since a stopped node must not be written at all.
  EXPECT_EQ(Prop().Position(), held);
  lerp->StartLerp(true);
  // Both values are read before another frame runs, so it is StartLerp itself that resets them.
  // Without the reset the node would resume at full speed and jump onto the bone.
  EXPECT_EQ(lerp->speed, 0);
  EXPECT_EQ(lerp->PositionLerpTimer, 0);
  t.Frames(1);
  EXPECT_NEAR(Covered(held), 1000.0f / 3600, 1e-3f);
}

TEST_F(Following, MakeChildHangsTheNodeOnTheHumanoidAndGivesItBackToItsParent) {
  Build(std::string(kHand) + R"(, "MakeChild": true)");
  Transform& box = t.Object("Box").Node();
  Transform& hero = t.Object("Hero").Node();
  const Vec3 where = Prop().Position();
  lerp->StartLerp(true);
  // No frame lies between the start and this check: the re-parenting happens inside the call, and
  // so does the return to the box on stopping.
  EXPECT_EQ(Prop().Parent(), &hero);
  EXPECT_NEAR(glm::length(Prop().Position() - where), 0, 1e-5f);  // the world placement stays
  t.Frames(5);
  const Vec3 onHand = Prop().Position();
  lerp->StartLerp(false);
  EXPECT_EQ(Prop().Parent(), &box);
  EXPECT_NEAR(glm::length(Prop().Position() - onHand), 0, 1e-5f);
}

TEST_F(Following, StartedTwiceWithMakeChildTheHumanoidBecomesTheRememberedParent) {
  Build(std::string(kHand) + R"(, "MakeChild": true)");
  Transform& hero = t.Object("Hero").Node();
  lerp->StartLerp(true);
  lerp->StartLerp(true);
  // Each start records the parent it finds at that moment. The second finds the humanoid, so the
  // box is forgotten and the stop hands the node to the hero.
  EXPECT_EQ(lerp->currentParent.Get(), &hero);
  lerp->StartLerp(false);
  EXPECT_EQ(Prop().Parent(), &hero);
}

TEST_F(Following, MakeChildStopWithNoRememberedParentLeavesTheNodeWhereItIs) {
  Build(std::string(kHand) + R"(, "MakeChild": true)");
  lerp->StartLerp(true);
  // Clears the remembered parent by hand. The stop must then skip the re-parenting, not move the
  // node to the scene root.
  lerp->currentParent.Reset();
  lerp->StartLerp(false);
  EXPECT_EQ(Prop().Parent(), &t.Object("Hero").Node());
}

TEST_F(Following, IsPlayerFollowsTheHubPlayerWhenNoAnimatorIsGiven) {
  Build(R"("IsPlayer": true, "BoneToFollow": "RightHand")");
  lerp->StartLerp(true);
  // The animator field is empty in the scene, so by the time StartLerp returns it has been filled
  // from the hub's Player.
  EXPECT_EQ(lerp->m_Animator.Get(), core::GameManager::Instance()->Player.Get());
  t.Frames(4);
  EXPECT_NEAR(glm::length(Prop().Position() - Hand()), 0, 1e-5f);
}

TEST_F(Following, ABoneTheHumanoidLacksIsOneErrorPerStartAndTheNodeStays) {
  Build(R"("m_Animator": "@/Hero#Animator", "BoneToFollow": "LeftFoot")");
  const Vec3 where = Prop().Position();
  lerp->StartLerp(true);
  // Thirty frames, so that an error repeated in each frame would show up in the count below.
  t.Frames(30);
  EXPECT_EQ(Prop().Position(), where);
  const auto errors = t.log().Texts(LogLevel::Error);
  // Stops the test here if the list is empty, because the next check reads its first entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "TransformPositionLerp on Prop: Hero has no bone LeftFoot to follow");
}

TEST_F(Following, DisabledItLeavesTheHubListAndDoesNothing) {
  Build(kHand);
  lerp->StartLerp(true);
  // Disabled without StartLerp(false), so the request to follow stays in force and enabling alone
  // resumes it below. Five frames are enough for that even if the ramp begins again from zero,
  // since it needs four.
  lerp->SetEnabled(false);
  const Vec3 where = Prop().Position();
  t.Frames(5);
  EXPECT_EQ(Prop().Position(), where);
  lerp->SetEnabled(true);
  t.Frames(5);
  EXPECT_NEAR(glm::length(Prop().Position() - Hand()), 0, 1e-5f);
}

}  // namespace
