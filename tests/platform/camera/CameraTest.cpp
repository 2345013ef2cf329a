// The rendering camera: which one is the main camera, and projection of
// world points to the screen.
#include <gtest/gtest.h>

#include "RigFixture.h"

using namespace camera_testing;

namespace {

struct MainCamera : ::testing::Test {
  testing_support::TestEngine t;
  Camera& Make(const std::string& name, const std::string& tag) {
    GameObject& go = t.engine().CreateObject(name);
    go.SetTag(tag);
    return go.AddComponent<Camera>();
  }
};

TEST_F(MainCamera, IsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Make("Untagged", "Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = Make("First", kMainCameraTag);
  Camera& second = Make("Second", kMainCameraTag);
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  first.SetEnabled(true);
  first.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);
}

TEST(Projection, PointsOnTheScreen) {
  // Standing at (0, 0, -10) looking along +z, 90 degrees high, 2:1 screen.
  const CameraPose pose{{0, 0, -10}, Identity(), 90};
  const Vec2 screen{200, 100};
  struct Case {
    Vec3 world, expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {100, 50, 10}},    // straight ahead: the centre
      {{0, 10, 0}, {100, 0, 10}},    // 45 degrees up: the top edge
      {{0, -5, 0}, {100, 75, 10}},   // halfway down
      {{20, 0, 0}, {200, 50, 10}},   // the right edge is twice as far out on a 2:1 screen
      {{-10, 5, 0}, {50, 25, 10}},
      {{0, 0, -15}, {100, 50, -5}},  // behind: negative depth
  };
  for (const Case& c : cases) {
    const Vec3 p = ProjectToScreen(pose, c.world, screen);
    ExpectNear(p, c.expected, 1e-3f);
  }
}

TEST(Projection, FollowsTheCamerasTurn) {
  // Turned to look along +x: a point on +x is straight ahead, one on +z is
  // to the left.
  const CameraPose pose{{0, 0, 0}, Euler(0, 90, 0), 60};
  const Vec2 screen{1280, 720};
  ExpectNear(ProjectToScreen(pose, {10, 0, 0}, screen), {640, 360, 10}, 1e-3f);
  const Vec3 left = ProjectToScreen(pose, {10, 0, 2}, screen);
  EXPECT_LT(left.x, 640);
  EXPECT_NEAR(left.y, 360, 1e-3f);
  ExpectNear(WorldToView(pose, {0, 0, 5}), {-5, 0, 0}, 1e-4f);
}

TEST_F(MainCamera, ComponentProjectsFromItsNode) {
  Camera& cam = Make("Cam", kMainCameraTag);
  cam.fieldOfView = 90;
  cam.Node().SetPosition({0, 0, -10});
  ExpectNear(cam.WorldToScreenPoint({0, 10, 0}, {200, 100}), {100, 0, 10}, 1e-3f);
}

}  // namespace
