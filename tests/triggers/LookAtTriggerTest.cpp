// The turning volume: lookers turn about the vertical to face what enters,
// measured from the volume's own node, once per entry and only with an
// enter list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "triggers/LookAtTrigger.h"
#include "triggers/VolumeScene.h"

using namespace platform;
using namespace triggers_test;
using testing_support::TestEngine;

namespace {

std::string Turner(bool withEnterList) {
  return R"(, { "type": "LookAtTrigger", "fields": { "Looker": [ "@/Sign", "@/Post", null ], )" +
         std::string(withEnterList ? R"("OnTriggerEnterEvent": [ )" + Say("seen") + " ], " : "") +
         R"("OnTriggerExitEvent": [ )" + Say("gone") + " ] } }";
}
const char* kLookers = R"(,
  { "name": "Sign", "position": [-5, 0, 0], "rotation": [0, 200, 0] },
  { "name": "Post", "position": [0, 3, -8], "rotation": [30, 0, 10] })";

float Yaw(const Transform& t) { return t.EulerAngles().y; }

TEST(TurningVolume, LookersFaceWhatEntersFromTheVolumeNodeAboutTheVerticalOnly) {
  TestEngine t;
  t.Load(VolumeScene(Turner(true), std::string(kLookers) + ", " + Visitor("Player", "Player")));
  t.Frames(2, Clock::kFixedStep);
  // Up and to the right of the volume's centre: a quarter turn to +x, no pitch.
  MoveTo(t, "Player", Vec3(0.8f, 0.8f, 0));
  for (const char* name : {"Sign", "Post"}) {
    const Transform& looker = t.Object(name).Node();
    EXPECT_NEAR(Yaw(looker), 90, 0.01f) << name;
    EXPECT_NEAR(looker.EulerAngles().x, 0, 0.01f) << name;
    EXPECT_NEAR(looker.EulerAngles().z, 0, 0.01f) << name;
  }
  EXPECT_EQ(t.log().Count("seen"), 1u);
  // Once per entry: moving about inside turns nobody.
  MoveTo(t, "Player", Vec3(0, 0, 0.8f));
  EXPECT_NEAR(Yaw(t.Object("Sign").Node()), 90, 0.01f);
  MoveOut(t, "Player");
  EXPECT_EQ(t.log().Count("gone"), 1u);
  MoveTo(t, "Player", Vec3(0, 0, -0.8f));
  EXPECT_NEAR(Yaw(t.Object("Sign").Node()), 180, 0.01f);
}

TEST(TurningVolume, WithoutAnEnterListNobodyTurnsButTheExitListStillFires) {
  TestEngine t;
  t.Load(VolumeScene(Turner(false), std::string(kLookers) + ", " + Visitor("Player", "Player")));
  t.Frames(2, Clock::kFixedStep);
  MoveTo(t, "Player", Vec3(0.8f, 0, 0));
  EXPECT_NEAR(Yaw(t.Object("Sign").Node()), 200, 0.01f);
  MoveOut(t, "Player");
  EXPECT_EQ(t.log().Count("gone"), 1u);
}

TEST(TurningVolume, SomethingStraightAboveTheVolumeLeavesARotationThatIsARotation) {
  TestEngine t;
  t.Load(VolumeScene(Turner(true), std::string(kLookers) + ", " + Visitor("Player", "Player")));
  t.Frames(2, Clock::kFixedStep);
  MoveTo(t, "Player", Vec3(0, 0.9f, 0));
  const Quat q = t.Object("Sign").Node().Rotation();
  EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-4f);
  EXPECT_NEAR(t.Object("Sign").Node().EulerAngles().x, 0, 0.01f);
}

}  // namespace
