// The vehicle camera rig on a scene file with a car, a van and one rig: it
// follows the car after physics, is told to follow the van and does, keeps
// still with no target, and the vehicle types read from content.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleFixture.h"
#include "platform/content/Registry.h"
#include "platform/vehicles/VehicleCameraController.h"

using namespace vehicle_test;

namespace {

// Runs the camera rig and two vehicles as scene content instead of building them in code. The JSON
// builders here make a road with a car, a van and a rig aimed at the car; the Road fixture loads
// it and keeps pointers to the three components. The tests step the engine and compare the rig's
// position with the place behind its target, while the camera on a child node shows where it
// looks. Since that child sits at the rig's origin, moving the rig moves the view.
std::string VehicleJson(const std::string& name, Vec3 at, float yaw, float mass) {
  auto num = [](float v) { return std::to_string(v); };
  std::string wheels;
  for (int i = 0; i < 4; ++i) {
    // Odd indices are on the right (+x) and the first two are in front (+z), so the order is front
    // left, front right, rear left, rear right. Steering goes to the front pair and drive to the
    // rear pair.
    const float x = i % 2 ? 0.8f : -0.8f;
    const float z = i < 2 ? 1.3f : -1.3f;
    if (i) wheels += ",";
    wheels += R"({ "position": [)" + num(x) + ", 0.2, " + num(z) +
              R"(], "radius": 0.35, "suspensionRestLength": 0.3, "stiffness": 35000, "damping": 4500,
                 "frictionSlip": 2, "rollInfluence": 0.1, "steer": )" +
              (z > 0 ? "true" : "false") + R"(, "drive": )" + (z < 0 ? "true" : "false") +
              R"(, "visual": "@/)" + name + "/Wheel" + std::to_string(i) + R"(" })";
  }
  // These child names must match the paths written into each wheel's "visual" reference above.
  std::string children;
  for (int i = 0; i < 4; ++i) children += std::string(i ? "," : "") + R"({ "name": "Wheel)" + std::to_string(i) + R"(" })";
  return R"({ "name": ")" + name + R"(", "layer": "Vehicle", "position": [)" + num(at.x) + "," + num(at.y) + "," +
         num(at.z) + R"(], "rotation": [0, )" + num(yaw) + R"(, 0],
      "components": [
        { "type": "BoxCollider", "fields": { "center": [0, 0.3, 0], "size": [1.8, 0.6, 4] } },
        { "type": "Rigidbody", "fields": { "mass": )" +
         num(mass) + R"( } },
        { "type": "VehicleController", "fields": {
            "maxMotorForce": 6000, "maxBrakeForce": 8000, "rollingResistance": 150, "maxSteerAngle": 30,
            "topSpeedKmh": 120, "inputEnabled": false, "throttleAxis": "Vertical", "steerAxis": "Horizontal",
            "groundMask": ["Default", "Ground"],
            "wheels": [)" +
         wheels + R"(] } } ],
      "children": [)" +
         children + "] }";
}

// The vehicles stand well apart and the van is turned by 90 degrees, so a rig behind the wrong
// one, or one that ignores the heading, is metres away from the expected place.
std::string SceneJson() {
  return R"({ "scene": "Road", "objects": [
    { "name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "fields": { "size": [400, 1, 400] } } ] },
    )" + VehicleJson("PlayerCar", Vec3(0, 0.6f, 0), 0, 1000) +
         ",\n" + VehicleJson("PlayerVan", Vec3(40, 0.6f, 20), 90, 1800) + R"(,
    { "name": "CarCam", "position": [0, 5, -20],
      "components": [ { "type": "VehicleCameraController", "fields": {
          "target": "@/PlayerCar#VehicleController", "distance": 7, "height": 3, "lookAhead": 4, "lookHeight": 1.2,
          "positionDamping": 0.4, "rotationDamping": 0.6 } } ],
      "children": [ { "name": "Camera", "position": [0, 0, 0],
                      "components": [ { "type": "Camera", "fields": { "fieldOfView": 60 } } ] } ] }
  ] })";
}

struct Road : ::testing::Test {
  testing_support::TestEngine t;
  VehicleController* car = nullptr;
  VehicleController* van = nullptr;
  VehicleCameraController* rig = nullptr;
  void SetUp() override {
    t.Load(SceneJson());
    car = t.Object("PlayerCar").GetComponent<VehicleController>();
    van = t.Object("PlayerVan").GetComponent<VehicleController>();
    rig = t.Object("CarCam").GetComponent<VehicleCameraController>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the three
    // pointers without checking them.
    ASSERT_TRUE(car && van && rig);
  }
  Transform& RigNode() { return rig->Node(); }
  // Where the rig stands once it has caught up with `v`.
  Vec3 Behind(const VehicleController& v) const {
    // Only the heading turns the offset; the vehicle's pitch and roll are left out. With height 3
    // and distance 7, a vehicle at heading 0 has the rig 3 above and 7 towards -z, and at heading
    // 90 it is 7 towards -x.
    return v.Node().Position() + AngleAxis(Heading(v.Node()), WorldUp()) * Vec3(0, rig->height, -rig->distance);
  }
  // Whether the camera below the rig has `v` in the middle of its view.
  float Facing(const VehicleController& v) {
    const Transform& cam = t.Object("CarCam/Camera").Node();
    // This is the cosine of the angle between the view direction and the line to the vehicle: 1 is
    // dead centre, and the 0.97 used below allows about 14 degrees.
    return glm::dot(cam.Forward(), SafeNormalize(v.Node().Position() - cam.Position()));
  }
};

TEST_F(Road, TheVehicleTypesReadFromContent) {
  EXPECT_EQ(rig->Target(), car);
  EXPECT_EQ(rig->distance, 7);
  EXPECT_EQ(rig->height, 3);
  EXPECT_EQ(rig->lookAhead, 4);
  EXPECT_FLOAT_EQ(rig->lookHeight, 1.2f);
  EXPECT_FLOAT_EQ(rig->positionDamping, 0.4f);
  EXPECT_FLOAT_EQ(rig->rotationDamping, 0.6f);
  EXPECT_FALSE(van->inputEnabled);
  EXPECT_EQ(van->topSpeedKmh, 120);
  EXPECT_EQ(van->groundMask.value, LayerMask::GetMask({"Default", "Ground"}).value);
  ASSERT_EQ(van->wheels.size(), 4u);
  // Index 3 is the rear right wheel, which drives and does not steer.
  const Wheel& rearRight = van->wheels[3];
  EXPECT_EQ(rearRight.position, Vec3(0.8f, 0.2f, -1.3f));
  EXPECT_TRUE(rearRight.drive);
  EXPECT_FALSE(rearRight.steer);
  EXPECT_TRUE(van->wheels[0].steer);
  EXPECT_EQ(rearRight.visual.Get(), &t.Object("PlayerVan/Wheel3").Node());
  // The van sits on the floor layer it is told to see, its wheel nodes on the floor.
  t.Seconds(3);
  EXPECT_EQ(van->GroundedWheelCount(), 4);
  // The floor's top is at y 0 (centre -0.5, thickness 1), so a wheel standing on it has its centre
  // one radius, 0.35, up.
  EXPECT_NEAR(t.Object("PlayerVan/Wheel3").Node().Position().y, 0.35f, 0.003f);
}

TEST_F(Road, ItFollowsTheCarAndItsCameraSeesIt) {
  t.Seconds(2);
  EXPECT_LT(Distance(RigNode().Position(), Behind(*car)), 0.01f);
  EXPECT_GT(Facing(*car), 0.97f);
  car->SetInputs(1, 0, 0.5f);
  t.Seconds(3);
  car->SetInputs(0, 1, 0);
  t.Seconds(3);
  // Makes sure the car really turned, otherwise a rig that ignores the heading would pass the next
  // check.
  EXPECT_GT(std::abs(Heading(car->Node())), 45);
  EXPECT_LT(Distance(RigNode().Position(), Behind(*car)), 0.05f);
  EXPECT_GT(Facing(*car), 0.97f);
}

TEST_F(Road, WithoutDampingItIsBehindTheCarInTheSameFrame) {
  rig->positionDamping = 0;
  rig->rotationDamping = 0;
  car->SetInputs(1, 0, 0.3f);
  for (int i = 0; i < 120; ++i) {
    t.Frames(1);
    // Checked after each frame, not only at the end: a rig placed before the car's movement of
    // that frame would trail by one frame's travel.
    ASSERT_LT(Distance(RigNode().Position(), Behind(*car)), 1e-3f) << "frame " << i;
  }
  EXPECT_GT(car->Speed(), 10);
}

TEST_F(Road, ToldToFollowTheVanItGoesThereAndLeavesTheCar) {
  t.Seconds(1);
  rig->SetTarget(van);
  EXPECT_EQ(rig->Target(), van);
  t.Frames(1);
  // Damped: on its way, not there at once.
  EXPECT_GT(Distance(RigNode().Position(), Behind(*van)), 5);
  t.Seconds(3);
  EXPECT_LT(Distance(RigNode().Position(), Behind(*van)), 0.02f);
  EXPECT_GT(Facing(*van), 0.97f);
  // Behind the van is to its west: it faces +x.
  EXPECT_LT(RigNode().Position().x, van->Node().Position().x - 6);
  const Vec3 there = RigNode().Position();
  // The former target drives off and the rig must not move with it.
  car->SetInputs(1, 0, 0);
  t.Seconds(1);
  EXPECT_LT(Distance(RigNode().Position(), there), 1e-3f);
  van->SetInputs(1, 0, 0);
  t.Seconds(2);
  EXPECT_GT(Distance(RigNode().Position(), there), 5);
  // The damped rig trails a vehicle that is speeding up, so more distance is allowed here than for
  // a parked one.
  EXPECT_LT(Distance(RigNode().Position(), Behind(*van)), 1.5f);
}

TEST_F(Road, ContentSwitchesTheTargetThroughItsOperation) {
  const TypeInfo* type = t.engine().GetRegistry()->Find("VehicleCameraController");
  ASSERT_TRUE(type);
  const OperationInfo* op = type->FindOperation("SetTarget");
  ASSERT_TRUE(op);
  ASSERT_EQ(op->arg, ArgKind::Component);
  EXPECT_TRUE(op->accepts(van));
  // The operation takes any component as its kind of argument, so accepts() has to refuse a
  // component of another type, here a Transform.
  EXPECT_FALSE(op->accepts(&t.Object("Floor").Node()));
  // The argument carries the component's id, which the call has to resolve back to the van.
  op->invoke(*rig, EventArg(van->Id()), op->fn.get());
  EXPECT_EQ(rig->Target(), van);
}

// The parameter is true when the target is destroyed and false when it is cleared through
// SetTarget.
struct Stills : Road, ::testing::WithParamInterface<bool> {};

TEST_P(Stills, WithNoTargetItStaysWhereItIs) {
  const bool destroyed = GetParam();
  t.Seconds(1);
  const Vec3 at = RigNode().Position();
  const Quat facing = RigNode().Rotation();
  if (destroyed) {
    // The car pointer is dangling from here on; the rig must report no target instead of the
    // destroyed one.
    DestroyImmediate(car->Owner());
    EXPECT_EQ(rig->Target(), nullptr);
  } else {
    rig->SetTarget(nullptr);
    // The car drives away so that a rig still following it would be seen to move.
    car->SetInputs(1, 0, 0);
  }
  t.Seconds(2);
  // Exact equality is intended: without a target there must not be even a small drift.
  EXPECT_EQ(RigNode().Position(), at);
  EXPECT_EQ(RigNode().Rotation(), facing);
}

INSTANTIATE_TEST_SUITE_P(Table, Stills, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "TargetDestroyed" : "TargetCleared"); });

TEST_F(Road, TheHeadingSwingsRoundWithDampingAndCutsWhenEnabled) {
  t.Seconds(2);
  // The car is turned by hand to face +x: the rig swings round behind it.
  car->Node().SetRotation(Euler(0, 90, 0));
  t.Frames(3);
  // The place behind the car swings from its -z side to its -x side, almost 10 units away, so
  // after three frames a damped rig is still more than 3 short of it.
  const Vec3 goal = Behind(*car);
  EXPECT_GT(Distance(RigNode().Position(), goal), 3);
  t.Seconds(4);
  EXPECT_LT(Distance(RigNode().Position(), goal), 0.02f);

  // Switched off while the car moves far away, switched on: straight there.
  t.Object("CarCam").SetActive(false);
  car->Node().SetPosition(Vec3(60, 0.6f, 60));
  t.Frames(2);
  t.Object("CarCam").SetActive(true);
  t.Frames(1);
  // With damping still on, arriving within one frame shows that enabling drops the old smoothed
  // position.
  EXPECT_LT(Distance(RigNode().Position(), Behind(*car)), 1e-3f);
}

}  // namespace
