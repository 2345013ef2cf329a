// The orbit camera: its two axes under input (speed, ramps, invert, wrap and
// stops, named input through the reader hook) and the place the axes give.
#include <gtest/gtest.h>

#include <string>

#include "RigFixture.h"
#include "platform/camera/CameraAxis.h"
#include "platform/camera/OrbitCamera.h"

using namespace camera_testing;

namespace {

constexpr float kDt = 1.0f / 60;

TEST(CameraAxis, InputTurnsAtMaxSpeedWithoutRamps) {
  CameraAxis axis;  // a heading: -180..180, wrapping, 300 per second
  axis.inputValue = 0.5f;
  axis.Update(0.1f);
  EXPECT_NEAR(axis.value, 15, 1e-4f);
  axis.invert = true;
  axis.Update(0.1f);
  EXPECT_NEAR(axis.value, 0, 1e-4f);
  // Input back to zero stops it at once.
  axis.inputValue = 0;
  axis.Update(0.1f);
  EXPECT_NEAR(axis.value, 0, 1e-4f);
}

TEST(CameraAxis, AccelerationAndDecelerationRamps) {
  CameraAxis axis;
  axis.maxSpeed = 100;
  axis.accelTime = 0.5f;
  axis.decelTime = 0.25f;
  axis.inputValue = 1;
  axis.Update(0.25f);
  EXPECT_NEAR(axis.speed, 50, 1e-3f);
  axis.Update(0.5f);
  EXPECT_NEAR(axis.speed, 100, 1e-3f);
  axis.inputValue = 0;
  axis.Update(0.125f);
  EXPECT_NEAR(axis.speed, 50, 1e-3f);
  axis.Update(1);
  EXPECT_EQ(axis.speed, 0);
}

TEST(CameraAxis, WrapsAroundOrStopsAtItsEnds) {
  CameraAxis heading;
  heading.value = 170;
  heading.inputValue = 1;
  heading.Update(0.1f);  // +30
  EXPECT_NEAR(heading.value, -160, 1e-3f);

  CameraAxis height;
  height.minValue = 0;
  height.maxValue = 1;
  height.wrap = false;
  height.maxSpeed = 2;
  height.value = 0.9f;
  height.inputValue = 1;
  height.Update(0.5f);
  EXPECT_EQ(height.value, 1);
  EXPECT_EQ(height.speed, 0);
  height.inputValue = -1;
  height.Update(0.1f);
  EXPECT_NEAR(height.value, 0.8f, 1e-5f);
}

float FakeAxis(std::string_view name) { return name == "Mouse X" ? 0.25f : (name == "Mouse Y" ? -1.0f : 0.0f); }

struct AxisReaderScope {
  explicit AxisReaderScope(AxisReader r) { SetAxisReader(r); }
  ~AxisReaderScope() { SetAxisReader(nullptr); }
};

TEST(CameraAxis, NamedInputIsReadThroughTheHook) {
  CameraAxis axis;
  axis.inputAxisName = "Mouse X";
  axis.Update(0.1f);
  // The default reader knows no axes.
  EXPECT_EQ(axis.inputValue, 0);
  {
    AxisReaderScope scope(&FakeAxis);
    axis.Update(0.1f);
    EXPECT_EQ(axis.inputValue, 0.25f);
    EXPECT_NEAR(axis.value, 7.5f, 1e-4f);
    // A cleared name leaves the input to whoever sets it.
    axis.inputAxisName.clear();
    axis.inputValue = 0;
    axis.Update(0.1f);
    EXPECT_EQ(axis.inputValue, 0);
  }
  EXPECT_EQ(CurrentAxisReader()("Mouse X"), 0);
}

struct Orbit : RigFixture {
  GameObject* target = nullptr;
  OrbitCamera* orbit = nullptr;
  void SetUp() override {
    RigFixture::SetUp();
    target = &Node("Player", {5, 0, 5});
    GameObject& go = Node("Orbit");
    orbit = &go.AddComponent<OrbitCamera>();
    orbit->follow = &target->Node();
    orbit->topRig = {4, 1};
    orbit->middleRig = {2, 4};
    orbit->bottomRig = {0, 2};
  }
};

TEST_F(Orbit, AxesChooseThePlaceAroundTheTarget) {
  struct Case {
    float heading, vertical;
    Vec3 offset;
  };
  const Case cases[] = {
      {0, 0.5f, {0, 2, -4}},     // behind the target, middle rig
      {90, 0.5f, {-4, 2, 0}},    // heading 90: looking along +x
      {180, 1.0f, {0, 4, 1}},    // top rig, in front
      {-90, 0.0f, {2, 0, 0}},    // bottom rig
      {0, 0.75f, {0, 3, -2.5f}},  // halfway between middle and top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heading) + " / " + std::to_string(c.vertical));
    orbit->horizontalAxis.value = c.heading;
    orbit->verticalAxis.value = c.vertical;
    t.Frames(1);
    ExpectNear(orbit->State().position, Vec3(5, 0, 5) + c.offset);
    // It looks at what it circles.
    const Vec3 forward = orbit->State().rotation * Vec3(0, 0, 1);
    ExpectNear(forward, SafeNormalize(-c.offset));
  }
  EXPECT_EQ(brain->LiveCamera(), orbit);
}

TEST_F(Orbit, InputTurnsTheViewEveryFrame) {
  orbit->horizontalAxis.maxSpeed = 120;
  orbit->horizontalAxis.inputValue = 1;
  orbit->verticalAxis.inputValue = -1;
  t.Frames(30);
  EXPECT_NEAR(orbit->horizontalAxis.value, 60, 1e-2f);
  // 2 per second down from 0.5 stops at the bottom rig.
  EXPECT_EQ(orbit->verticalAxis.value, 0);
  ExpectNear(Shown(), Vec3(5, 0, 5) + Euler(0, 60, 0) * Vec3(0, 0, -2), 1e-3f);
  // Input cleared: the camera stops turning in the same frame.
  orbit->horizontalAxis.inputValue = 0;
  t.Frames(3);
  EXPECT_NEAR(orbit->horizontalAxis.value, 60, 1e-2f);
}

TEST_F(Orbit, ASetHeadingShowsInTheSameFrameWithoutDamping) {
  orbit->followDamping = 3;
  t.Frames(1);
  orbit->horizontalAxis.value = 90;
  t.Frames(1);
  ExpectNear(Shown(), Vec3(5, 0, 5) + Vec3(-4, 2, 0));
}

TEST_F(Orbit, DampingLagsTheCentreOnly) {
  orbit->followDamping = 1;
  t.Frames(1);
  target->Node().SetPosition({15, 0, 5});
  t.Frames(1);
  const float f = DampFactor(1, kDt);
  ExpectNear(orbit->State().position, Vec3(5 + 10 * f, 0, 5) + Vec3(0, 2, -4), 1e-3f);
}

TEST_F(Orbit, ReadsNamedAxesWhenGiven) {
  AxisReaderScope scope(&FakeAxis);
  orbit->horizontalAxis.inputAxisName = "Mouse X";
  orbit->horizontalAxis.maxSpeed = 240;
  t.Frames(60);
  EXPECT_NEAR(orbit->horizontalAxis.value, 60, 0.05f);
}

}  // namespace
