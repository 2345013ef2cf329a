// The carrier volume: what enters is parented under it and carried along;
// what leaves goes back to the scene root where it stands.
#include <gtest/gtest.h>

#include <string>

#include "triggers/MakeChildEvent.h"
#include "triggers/VolumeScene.h"

using namespace platform;
using namespace triggers_test;
using testing_support::TestEngine;

namespace {

// Splices `tags` in ahead of the first list, so a non-empty value must end with its own comma.
// Left empty, the component keeps its default tag filter.
std::string Carrier(const std::string& tags = "") {
  return R"(, { "type": "MakeChildEvent", "fields": { )" + tags + R"( "OnTriggerEnterEvent": [ )" + Say("on") +
         R"( ], "OnTriggerExitEvent": [ )" + Say("off") + " ] } }";
}

// Compares with a tolerance because a child's world position is worked out through its parent's
// transform and picks up rounding on the way.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Carrier, CarriesWhatEntersAlongAndReleasesItToTheRootWhereItLeaves) {
  TestEngine t;
  t.Load(VolumeScene(Carrier(), ", " + Visitor("Player", "Player")));
  Transform& platformNode = t.Object("Volume").Node();
  GameObject& visitor = t.Object("Player");
  Transform& player = visitor.Node();
  t.Frames(2, Clock::kFixedStep);
  MoveTo(t, visitor, Vec3(0.5f, 0, 0));
  ASSERT_EQ(player.Parent(), &platformNode);
  ExpectNear(player.Position(), Vec3(0.5f, 0, 0));
  // The platform moves 3 m along z, turning a quarter: the player rides along.
  for (int i = 1; i <= 30; ++i) {
    // Only the platform is moved here, so any motion of the player comes from being its child. At
    // i = 30 the platform stands at z = 3 with a yaw of 90 degrees.
    platformNode.SetPositionAndRotation(Vec3(0, 0, 0.1f * static_cast<float>(i)), Euler(0, 3.0f * static_cast<float>(i), 0));
    t.Frames(1, Clock::kFixedStep);
  }
  // The quarter turn takes the offset (0.5, 0, 0) to (0, 0, -0.5), so the player is expected at
  // (0, 0, 2.5).
  ExpectNear(player.Position(), Vec3(0, 0, 3) + Euler(0, 90, 0) * Vec3(0.5f, 0, 0));
  EXPECT_EQ(t.log().Count("on"), 1u);
  EXPECT_EQ(t.log().Count("off"), 0u);
  // Stepping off: the player stays where it stepped, at the root.
  MoveTo(t, visitor, Vec3(10, 0, 3));
  EXPECT_EQ(player.Parent(), nullptr);
  // The release has to keep the world placement. Under the turned platform the local position at
  // this moment is (0, 0, 10), and a detach that kept local values would put the player there
  // instead.
  ExpectNear(player.Position(), Vec3(10, 0, 3));
  EXPECT_EQ(t.log().Count("off"), 1u);
}

TEST(Carrier, WhatHadAnotherParentBeforeEnteringEndsAtTheSceneRoot) {
  TestEngine t;
  t.Load(VolumeScene(Carrier(), R"(, { "name": "Group", "position": [5, 0, 0], "children": [ )" +
                                     Visitor("Player", "Player") + " ] }"));
  // Held by reference because "Group/Player" no longer leads to the visitor once the carrier has
  // taken it. That is also why the way out below sets the position directly and not through a
  // path.
  Transform& player = t.Object("Group/Player").Node();
  t.Frames(2, Clock::kFixedStep);
  MoveIn(t, "Group/Player");
  EXPECT_EQ(player.Parent(), &t.Object("Volume").Node());
  player.SetPosition(Vec3(20, 0, 0));
  t.Frames(2, Clock::kFixedStep);
  EXPECT_EQ(player.Parent(), nullptr);
  ExpectNear(player.Position(), Vec3(20, 0, 0));
}

// The first box spans x from -1 to 1, the second from 0.5 to 2.5, and the visitor reaches 0.25 to
// each side. At 0 it touches the first only, at 0.8 (0.55 to 1.05) both, at 2 (1.75 to 2.25) the
// second only.
TEST(Carrier, LeavingOneOfTwoOverlappingCarriersLeavesTheBodyWithTheOther) {
  TestEngine t;
  t.Load(VolumeScene(Carrier(), R"(, { "name": "Second", "position": [1.5, 0, 0], "components": [
      { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } } )" +
                                     Carrier() + " ] }, " + Visitor("Player", "Player")));
  GameObject& visitor = t.Object("Player");
  Transform& player = visitor.Node();
  t.Frames(2, Clock::kFixedStep);
  MoveTo(t, visitor, Vec3(0, 0, 0));
  EXPECT_EQ(player.Parent(), &t.Object("Volume").Node());
  MoveTo(t, visitor, Vec3(0.8f, 0, 0));  // in both
  EXPECT_EQ(player.Parent(), &t.Object("Second").Node());
  MoveTo(t, visitor, Vec3(2, 0, 0));  // out of the first only
  // The first carrier hears the exit while the body already hangs under the second, so it must
  // release only what is still its own child.
  EXPECT_EQ(player.Parent(), &t.Object("Second").Node());
  MoveTo(t, visitor, Vec3(10, 0, 0));
  EXPECT_EQ(player.Parent(), nullptr);
}

TEST(Carrier, AnUntaggedBodyIsNotCarried) {
  TestEngine t;
  t.Load(VolumeScene(Carrier(), ", " + Visitor("Crate", "Untagged")));
  t.Frames(2, Clock::kFixedStep);
  MoveIn(t, "Crate");
  EXPECT_EQ(t.Object("Crate").Node().Parent(), nullptr);
  EXPECT_EQ(t.log().Count("on"), 0u);
}

}  // namespace
