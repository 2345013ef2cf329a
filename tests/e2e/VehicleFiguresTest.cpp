// The shipped car and van templates on a flat ground: their wheel nodes spin
// with the speed and the front ones steer, the body rides on the chassis, and
// the driver sits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/math/Math.h"
#include "platform/vehicles/VehicleController.h"
#include "support/Testing.h"

namespace {

using platform::Quat;
using platform::Vec3;

class VehicleFigures : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::TestEngine t;
  platform::VehicleController* vehicle = nullptr;
  void SetUp() override {
    t.Load(std::string(R"({ "scene": "Lot", "objects": [
      { "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "fields": { "size": [400, 1, 400] } } ] },
      { "name": "Vehicle", "position": [0, 0.2, 0], "template": ")") + GetParam() + R"(",
        "overrides": { "#VehicleController/inputEnabled": false } } ] })");
    vehicle = t.Object("Vehicle").GetComponent<platform::VehicleController>();
    ASSERT_NE(vehicle, nullptr);
    t.Seconds(1);  // settles on its springs
  }
  // The wheel node's turn relative to the chassis.
  Quat Local(const std::string& wheel) {
    return glm::inverse(t.Object("Vehicle").Node().Rotation()) * t.Object("Vehicle/Wheels/" + wheel).Node().Rotation();
  }
  // The steer of a wheel, read from its axle so that its spin does not count.
  static float Yaw(Quat q) {
    const Vec3 axle = q * Vec3(1, 0, 0);
    return std::atan2(-axle.z, axle.x) * platform::kRad2Deg;
  }
};

TEST_P(VehicleFigures, WheelsSpinWithTheSpeedAndTheFrontOnesSteer) {
  EXPECT_EQ(vehicle->GroundedWheelCount(), 4);
  const Vec3 start = t.Object("Vehicle").Node().Position();
  const Quat rearAtRest = Local("Rear Left");
  vehicle->SetInputs(1, 0, 0);
  t.Seconds(2);
  EXPECT_GT(vehicle->ForwardSpeed(), 3.0f);
  // Rolling forward, the wheel turns about its axle (x) the way the ground goes.
  const Quat rolled = glm::inverse(rearAtRest) * Local("Rear Left");
  EXPECT_GT(platform::Angle(rearAtRest, Local("Rear Left")), 1.0f) << "the wheel turned";
  EXPECT_NEAR(std::abs((rolled * Vec3(1, 0, 0)).x), 1.0f, 1e-3f) << "about its axle";

  vehicle->SetInputs(0.3f, 0, 1);
  t.Seconds(0.5);
  EXPECT_NEAR(Yaw(Local("Front Left")), vehicle->GetWheelState(0).steerAngle, 1.0f);
  EXPECT_GT(Yaw(Local("Front Left")), 20.0f) << "steered right";
  EXPECT_NEAR(Yaw(Local("Rear Left")), 0, 0.5f) << "rear wheels do not steer";
  EXPECT_GT(platform::Distance(start, t.Object("Vehicle").Node().Position()), 3.0f);

  // Each wheel node stays at its wheel: beside the body, at the ground.
  for (const char* w : {"Front Left", "Rear Left", "Front Right", "Rear Right"}) {
    SCOPED_TRACE(w);
    const Vec3 p = t.Object(std::string("Vehicle/Wheels/") + w).Node().Position();
    EXPECT_NEAR(p.y, 0.38f, 0.1f) << "the wheel's centre one radius above the ground";
  }
}

TEST_P(VehicleFigures, TheDriverSitsInTheSeat) {
  platform::Animator* driver = t.Object("Vehicle/Driver").GetComponent<platform::Animator>();
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->GetCurrentStateInfo().IsName("Sit"));
  platform::Transform* thigh = driver->GetBoneTransform(platform::HumanBone::LeftUpperLeg);
  ASSERT_NE(thigh, nullptr);
  // Thighs along the car's forward, level.
  const Vec3 along = glm::inverse(t.Object("Vehicle").Node().Rotation()) * (thigh->Rotation() * Vec3(0, -1, 0));
  EXPECT_GT(along.z, 0.95f);
  const Vec3 seat = t.Object("Vehicle/Body/Seat").Node().Position();
  const Vec3 hips = driver->GetBoneTransform(platform::HumanBone::Hips)->Position();
  EXPECT_NEAR(hips.y, seat.y + 0.1f, 0.1f) << "on the seat";
  EXPECT_NEAR(hips.x, seat.x, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, VehicleFigures, ::testing::Values("car", "van"));

}  // namespace
