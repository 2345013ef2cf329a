// The vehicle controller on a flat floor: ride height on the springs, the
// motor, the brakes, steering, the input axes, wheel nodes, and a repeatable
// simulation.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "VehicleFixture.h"
#include "platform/physics/LayerMask.h"

using namespace vehicle_test;

namespace {

// ---- Ride height ----------------------------------------------------------------

// How the chassis is built changes where Bullet puts the body's frame; the
// wheels are given in the node's frame whatever it is.
enum class Build { BoxOnTheNode, BoxOnATurnedChild, TwoBoxesAndASkirtUnderTheWheels };

// A chassis to settle: mass and spring stiffness decide how far it sinks, while the build must
// make no difference to the wheels.
struct RideCase {
  const char* name;
  float mass;
  float stiffness;
  Build build;
};
void PrintTo(const RideCase& c, std::ostream* os) { *os << c.name; }

class RideHeight : public VehicleScene, public ::testing::WithParamInterface<RideCase> {};

// Replaces the car's box by the same box on a child node turned 90°, and
// optionally adds a thin skirt below the wheels' attach points.
void Reshell(VehicleWorld& w, VehicleController& car, Build build) {
  if (build == Build::BoxOnTheNode) return;
  GameObject& go = car.Owner();
  // The box has to go at once, before the next step, or the body would be made of the old box and
  // the new shell together.
  DestroyImmediate(*go.GetComponent<BoxCollider>());
  GameObject& shell = w.Make("Shell", Vec3(0, 0.3f, 0), &go.Node());
  // The shell's length runs along its local x. Turned by 90 degrees it covers the same 1.8 by 4.0
  // footprint in the car's frame, so the ride height expected of the plain box still applies.
  shell.Node().SetLocalRotation(Euler(0, 90, 0));
  shell.AddComponent<BoxCollider>().SetSize(Vec3(4.0f, 0.6f, 1.8f));
  if (build == Build::TwoBoxesAndASkirtUnderTheWheels) {
    // The wheel rays start inside the shell and pass through the skirt;
    // neither is ground.
    GameObject& skirt = w.Make("Skirt", Vec3(0, -0.1f, 0), &go.Node());
    skirt.AddComponent<BoxCollider>().SetSize(Vec3(2.0f, 0.1f, 3.0f));
  }
}

TEST_P(RideHeight, SettlesLevelWhereTheSpringsCarryTheWeight) {
  const RideCase& c = GetParam();
  GameObject& floor = Floor();
  CarSetup desc;
  desc.mass = c.mass;
  desc.stiffness = c.stiffness;
  VehicleController& car = Car("Car", desc);
  GameObject& go = car.Owner();
  // The chassis is rebuilt before the first step, so the car settles on the final shape from the
  // start.
  Reshell(*this, car, c.build);
  StepSeconds(4);

  // The namespace is needed: inside this test the plain name RideHeight means the fixture class,
  // not the helper function.
  const float expected = vehicle_test::RideHeight(car.wheels[0], c.mass);
  EXPECT_NEAR(go.Node().Position().y, expected, 0.003f);
  EXPECT_NEAR(go.Node().Position().x, 0, 0.002f);
  EXPECT_NEAR(go.Node().Position().z, 0, 0.002f);
  EXPECT_LT(Angle(go.Node().Rotation(), Identity()), 0.1f);
  EXPECT_LT(car.Speed(), 0.01f);
  ASSERT_EQ(car.WheelCount(), 4);
  EXPECT_EQ(car.GroundedWheelCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const WheelState& s = car.GetWheelState(i);
    const Wheel& w = car.wheels[static_cast<std::size_t>(i)];
    // Each of the four springs carries a quarter of the weight and shortens by that force over its
    // stiffness. For 1000 kg on 35000 N/m this is about 9810 / 140000 = 0.07 m; doubling the
    // stiffness halves it.
    EXPECT_NEAR(s.suspensionLength, w.suspensionRestLength - c.mass * kGravity / (4 * c.stiffness), 0.003f)
        << "wheel " << i;
    EXPECT_NEAR(s.contactPoint.y, 0, 1e-4f) << "wheel " << i;
    EXPECT_NEAR(s.contactNormal.y, 1, 1e-5f) << "wheel " << i;
    // The floor must be named as the ground even for the build with a skirt, whose box lies
    // between the wheels' attach points and the floor.
    EXPECT_EQ(s.ground.Get(), floor.GetComponent<BoxCollider>()) << "wheel " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RideHeight,
    ::testing::Values(RideCase{"Light", 1000, 35000, Build::BoxOnTheNode},
                      RideCase{"Heavy", 1600, 35000, Build::BoxOnTheNode},
                      RideCase{"Stiff", 1000, 70000, Build::BoxOnTheNode},
                      RideCase{"TurnedShell", 1000, 35000, Build::BoxOnATurnedChild},
                      RideCase{"CompoundWithSkirt", 1200, 40000, Build::TwoBoxesAndASkirtUnderTheWheels}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleScene, WheelsThatFindNoGroundLetTheChassisFallOntoItsBox) {
  // The floor is on a layer the wheels do not see, and a trigger volume that
  // the wheels pass through holds nothing up either.
  GameObject& floor = Floor();
  floor.SetLayer(LayerMask::NameToLayer("Ground"));
  GameObject& volume = Make("Volume", Vec3(0, 0.5f, 0));
  auto& box = volume.AddComponent<BoxCollider>();
  box.SetSize(Vec3(10, 1, 10));
  box.SetTrigger(true);
  VehicleController& car = Car();
  // Clearing one bit hides the floor from the wheel rays only. The chassis box still collides with
  // it, which is why the car comes to lie on its belly instead of falling through.
  car.groundMask = kDefaultRaycastLayers & ~LayerMask::GetMask({"Ground"});
  StepSeconds(2);
  EXPECT_EQ(car.GroundedWheelCount(), 0);
  EXPECT_NEAR(car.Node().Position().y, 0, 0.05f);  // the box's bottom is at the node
  // Giving the layer back must be enough: the rays find the floor again and the springs lift the
  // car from where it lies.
  car.groundMask = kDefaultRaycastLayers;
  StepSeconds(3);
  EXPECT_EQ(car.GroundedWheelCount(), 4);
  EXPECT_NEAR(car.Node().Position().y, vehicle_test::RideHeight(car.wheels[0], 1000), 0.003f);
}

TEST_F(VehicleScene, AParkedCarSleepsAndTheThrottleOrLostGroundWakesIt) {
  GameObject& floor = Floor(40);
  GameObject& marker = Make("Marker", Vec3(60, -5, 0));  // keeps a kill height when the floor goes
  marker.AddComponent<BoxCollider>();
  VehicleController& car = Car();
  StepSeconds(4);
  // The later checks mean something only if the body is really asleep, so the test stops here if
  // it is not.
  ASSERT_TRUE(car.Body()->IsSleeping()) << "parked on its springs";
  const Vec3 parked = car.Node().Position();
  // Nothing wakes the body by hand; setting the inputs has to be enough.
  car.SetInputs(1, 0, 0);
  StepSeconds(1);
  EXPECT_FALSE(car.Body()->IsSleeping());
  EXPECT_GT(car.ForwardSpeed(), 1) << "it drives off";

  car.SetInputs(0, 1, 0);
  StepSeconds(5);
  ASSERT_TRUE(car.Body()->IsSleeping()) << "stopped and parked again";
  // A sleeping body is not moved by the simulation, so the fall below shows that losing the ground
  // under the wheels woke it.
  floor.SetActive(false);
  StepSeconds(0.5f);
  EXPECT_LT(car.Node().Position().y, parked.y - 0.5f) << "the ground gone, it falls";
}

TEST_F(VehicleScene, OffTheWorldACarIsPutBackWhereItWasLastPlaced) {
  GameObject& floor = Floor(40);
  GameObject& marker = Make("Marker", Vec3(60, -5, 0));  // the lowest collider: the kill height is -105.5
  marker.AddComponent<BoxCollider>();
  VehicleController& car = Car();
  StepSeconds(1);
  const Quat turned = Euler(0, 90, 0);
  // This later placement, not the spot where the car was created, is where it must come back to,
  // with its rotation.
  car.Node().SetPositionAndRotation(Vec3(10, 0.6f, 10), turned);  // as a mission places it
  StepSeconds(2);
  floor.SetActive(false);
  // The height in this text comes from the marker's collider, so moving or resizing the marker
  // means changing the text too.
  const char* kPutBack = "Fell below the kill height (y -105.5) and was put back";
  // Stepping singly until the warning appears lets the checks see the car just after it is put
  // back, before it falls again with the floor still off. The limit of 500 keeps a missing warning
  // from looping forever.
  int steps = 0;
  while (!t.log().Contains(kPutBack, LogLevel::Warning) && steps++ < 500) Steps(1);
  ASSERT_TRUE(t.log().Contains(kPutBack, LogLevel::Warning));
  EXPECT_TRUE(car.Owner().ActiveSelf());
  EXPECT_LT(Distance(car.Node().Position(), Vec3(10, 0.6f, 10)), 1e-4f);
  EXPECT_LT(Angle(car.Node().Rotation(), turned), 0.01f);
  // The speed gathered in the fall must be gone, or the car would shoot off from its restored
  // place.
  EXPECT_EQ(car.Body()->Velocity(), Vec3(0));
  floor.SetActive(true);
  StepSeconds(2);
  EXPECT_EQ(car.GroundedWheelCount(), 4) << "back on its wheels there";
  // Multiplying by (1, 0, 1) drops the height, which changes as the car settles, and compares only
  // the place on the ground.
  EXPECT_LT(Distance(car.Node().Position() * Vec3(1, 0, 1), Vec3(10, 0, 10)), 0.05f);
}

// ---- Motor ----------------------------------------------------------------------

struct DriveCase {
  const char* name;
  float yaw;
  float throttle;
  // Rows that leave out the build get the plain box.
  Build build = Build::BoxOnTheNode;
};
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class Motor : public VehicleScene, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(Motor, ThrottleDrivesAlongTheCarsOwnAxisAtTheMotorsForce) {
  const DriveCase& c = GetParam();
  Floor();
  CarSetup desc;
  desc.yaw = c.yaw;
  VehicleController& car = Car("Car", desc);
  Reshell(*this, car, c.build);
  StepSeconds(1);
  const Vec3 start = car.Node().Position();
  // The axis is taken before the throttle is applied, so a car that veers off shows up as sideways
  // movement.
  const Vec3 forward = car.Node().Forward();
  car.SetInputs(c.throttle, 0, 0);
  StepSeconds(2);

  const Vec3 moved = car.Node().Position() - start;
  const float along = glm::dot(moved, forward);
  // Taking away the part along the starting axis and the height leaves only the sideways drift.
  const float across = Magnitude(moved - along * forward - Vec3(0, moved.y, 0));
  // Multiplying by the sign lets the same bounds serve for driving ahead and for reversing.
  const float sign = c.throttle > 0 ? 1.0f : -1.0f;
  // 6000 N on 1000 kg: at most 6 m/s² for 2 s.
  EXPECT_GT(sign * car.ForwardSpeed(), 8.0f);
  EXPECT_LE(sign * car.ForwardSpeed(), 12.05f);
  EXPECT_GT(sign * along, 8.0f);
  // Constant 6 m/s² for 2 s covers half of 6 * 2² = 12 m; the small excess leaves room for moving
  // in discrete steps.
  EXPECT_LE(sign * along, 12.13f);
  EXPECT_LT(across, 0.05f);
  // Heading gives signed degrees, so a table entry for this turn has to be written as -135 and not
  // as 225.
  EXPECT_NEAR(Heading(car.Node()), c.yaw, 0.2f);
  EXPECT_NEAR(car.Speed(), std::abs(car.ForwardSpeed()), 0.05f);
  EXPECT_FLOAT_EQ(car.SpeedKmh(), car.Speed() * 3.6f);
  EXPECT_EQ(car.GroundedWheelCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Table, Motor,
                         ::testing::Values(DriveCase{"Ahead", 0, 1}, DriveCase{"AheadTurnedRight", 90, 1},
                                           DriveCase{"AheadTurnedBack", -135, 1}, DriveCase{"Reverse", 0, -1},
                                           DriveCase{"ReverseTurned", 60, -1},
                                           DriveCase{"AheadWithATurnedShell", 30, 1, Build::BoxOnATurnedChild},
                                           DriveCase{"ReverseWithASkirt", 0, -1,
                                                     Build::TwoBoxesAndASkirtUnderTheWheels}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleScene, TheMotorStopsPushingAtTopSpeed) {
  Floor();
  VehicleController& car = Car();
  // 36 km/h is 10 m/s, the figure used in the bounds below.
  car.topSpeedKmh = 36;
  StepSeconds(1);
  car.SetInputs(1, 0, 0);
  float fastest = 0;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    // The highest speed of any step is kept, so an overshoot that is corrected later is still
    // caught.
    fastest = std::max(fastest, car.ForwardSpeed());
  }
  // One step of the motor past 10 m/s at most.
  EXPECT_LE(fastest, 10.0f + 6.0f * Clock::kFixedStep + 0.01f);
  // The limit must hold the car near top speed, not cut the motor and let it fade away.
  EXPECT_GT(car.ForwardSpeed(), 9.5f);
}

// ---- Brakes ---------------------------------------------------------------------

struct Rolling : VehicleScene {
  VehicleController* car = nullptr;
  float speed = 0;  // when the throttle was let go
  Vec3 at{0};
  // Two seconds at up to 6 m/s² leave the car rolling at 12 m/s at most. Speed and place are noted
  // after the throttle is released and before another step, so the tests measure from that very
  // moment.
  void SetUp() override {
    Floor();
    car = &Car();
    StepSeconds(1);
    car->SetInputs(1, 0, 0);
    StepSeconds(2);
    car->SetInputs(0, 0, 0);
    speed = car->ForwardSpeed();
    at = car->Node().Position();
  }
};

TEST_F(Rolling, FullBrakesStopTheCarAtTheirForceAndHoldIt) {
  car->SetInputs(0, 1, 0);
  StepSeconds(3);
  EXPECT_LT(car->Speed(), 0.02f);
  // 8000 N on 1000 kg: 8 m/s², so v² / 16 metres.
  const float distance = Distance(at, car->Node().Position());
  // Stopping distance is v² / (2 * 8). From 12 m/s this is 144 / 16 = 9 m.
  EXPECT_NEAR(distance, speed * speed / 16, 1.0f);
  const Vec3 stopped = car->Node().Position();
  // A further second with the brake still on shows that the stopped car neither creeps nor starts
  // to reverse.
  StepSeconds(1);
  EXPECT_LT(Distance(stopped, car->Node().Position()), 0.01f);
}

TEST_F(Rolling, HalfBrakesTakeTwiceTheDistance) {
  car->SetInputs(0, 0.5f, 0);
  StepSeconds(4);
  EXPECT_LT(car->Speed(), 0.02f);
  // Half the force gives 4 m/s², so the distance is v² / (2 * 4): 18 m from 12 m/s. The stop
  // itself takes 3 s, inside the 4 s stepped.
  EXPECT_NEAR(Distance(at, car->Node().Position()), speed * speed / 8, 1.5f);
}

TEST_F(Rolling, WithNeitherThrottleNorBrakeOnlyRollingResistanceSlowsIt) {
  StepSeconds(2);
  // 150 N on 1000 kg for 2 s.
  EXPECT_NEAR(speed - car->ForwardSpeed(), 0.3f, 0.1f);
}

TEST_F(Rolling, BrakeWinsOverThrottle) {
  // If the motor kept pushing against the brakes, the net force would be 8000 - 6000 N, only 2
  // m/s². A car at 12 m/s would still do 6 m/s after 3 s, so a full stop shows that the throttle
  // is dropped.
  car->SetInputs(1, 1, 0);
  StepSeconds(3);
  EXPECT_LT(car->Speed(), 0.02f);
}

// ---- Steering -------------------------------------------------------------------

class Steering : public VehicleScene, public ::testing::WithParamInterface<float> {};

TEST_P(Steering, TheHeadingTurnsTheWaySteeringPoints) {
  const float steer = GetParam();
  Floor();
  VehicleController& car = Car();
  StepSeconds(1);
  car.SetInputs(0.5f, 0, steer);
  StepSeconds(2);
  const float heading = Heading(car.Node());
  const float x = car.Node().Position().x;
  // Straight needs its own branch, because multiplying by a steer of zero would make the checks
  // below meaningless. For other values the product removes the sign: at -0.5 the heading must be
  // below -20 degrees and x below -1.
  if (steer == 0) {
    EXPECT_NEAR(heading, 0, 0.2f);
    EXPECT_NEAR(x, 0, 0.02f);
  } else {
    // Right (+x) for positive steering, left for negative.
    EXPECT_GT(heading * steer, 20.0f * std::abs(steer)) << heading;
    EXPECT_GT(x * steer, 0.5f);
  }
  // The angle is the input's share of a 30 degree lock: 0.5 gives 15 on steered wheels, while the
  // others stay at exactly 0.
  for (int i = 0; i < car.WheelCount(); ++i)
    EXPECT_FLOAT_EQ(car.GetWheelState(i).steerAngle, car.wheels[static_cast<std::size_t>(i)].steer ? steer * 30 : 0)
        << "wheel " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, Steering, ::testing::Values(1.0f, -1.0f, 0.5f, -0.5f, 0.0f),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the sign
                           // becomes a word and the size is multiplied by ten: -0.5 is named
                           // Left5.
                           const float s = info.param;
                           return std::string(s > 0 ? "Right" : s < 0 ? "Left" : "Straight") +
                                  std::to_string(static_cast<int>(std::abs(s) * 10));
                         });

TEST_F(VehicleScene, FullLockTurnsTighterThanHalfLock) {
  Floor();
  VehicleController& half = Car("Half");
  CarSetup far;
  // The second car starts 30 to the side so the two share one floor without meeting.
  far.at = Vec3(30, 0.6f, 0);
  VehicleController& full = Car("Full", far);
  StepSeconds(1);
  // The throttle is the same for both, leaving the steering as the only difference in their
  // inputs.
  half.SetInputs(0.4f, 0, 0.5f);
  full.SetInputs(0.4f, 0, 1.0f);
  StepSeconds(1.5f);
  EXPECT_GT(Heading(full.Node()), Heading(half.Node()) + 5);
}

// ---- Input axes -----------------------------------------------------------------

struct Axes : VehicleScene {
  VehicleController* car = nullptr;
  void SetUp() override {
    Floor();
    car = &Car();
    // The car now takes its inputs from the named axes instead of from SetInputs.
    car->inputEnabled = true;
    StepSeconds(1);
  }
};

TEST_F(Axes, VerticalDrivesAndHorizontalSteers) {
  input().SetAxis("Vertical", 1);
  StepSeconds(1.5f);
  EXPECT_EQ(car->Throttle(), 1);
  EXPECT_GT(car->ForwardSpeed(), 6);
  EXPECT_NEAR(Heading(car->Node()), 0, 0.2f);
  input().SetAxis("Horizontal", 1);
  StepSeconds(1);
  EXPECT_EQ(car->Steer(), 1);
  EXPECT_GT(Heading(car->Node()), 15);
  // The heading was above 15, so ending below zero takes a real turn the other way, not just a
  // weaker one.
  input().SetAxis("Horizontal", -1);
  StepSeconds(2);
  EXPECT_LT(Heading(car->Node()), 0);
}

TEST_F(Axes, PullingBackBrakesWhileMovingThenReverses) {
  input().SetAxis("Vertical", 1);
  StepSeconds(2);
  input().SetAxis("Vertical", -1);
  // Two steps are enough for the new axis value to reach the controls while the car is still
  // rolling forward.
  Steps(2);
  EXPECT_EQ(car->Brake(), 1);
  EXPECT_EQ(car->Throttle(), 0);
  float slowest = car->ForwardSpeed();
  StepSeconds(1.0f);
  // Braking (8 m/s²) rather than reversing the motor (6 m/s²).
  EXPECT_LT(car->ForwardSpeed(), slowest - 7.5f);
  // The rest of the stop is short, and the same held axis must then change from brake to reverse
  // throttle by itself.
  StepSeconds(3);
  EXPECT_EQ(car->Brake(), 0);
  EXPECT_EQ(car->Throttle(), -1);
  EXPECT_LT(car->ForwardSpeed(), -2);
  // And pushing forward while reversing brakes too.
  input().SetAxis("Vertical", 0.5f);
  Steps(2);
  // The brake follows how far the axis is pushed, so half forward while rolling back is half brake
  // and no throttle.
  EXPECT_FLOAT_EQ(car->Brake(), 0.5f);
  EXPECT_EQ(car->Throttle(), 0);
}

TEST_F(Axes, ContentChoosesTheAxisNames) {
  car->throttleAxis = "Gas";
  car->steerAxis = "Wheel";
  // The default axes are pushed first: with other names chosen they must not move the car.
  input().SetAxis("Vertical", 1);
  input().SetAxis("Horizontal", 1);
  StepSeconds(1);
  EXPECT_LT(car->Speed(), 0.05f);
  input().SetAxis("Gas", 1);
  input().SetAxis("Wheel", -1);
  StepSeconds(1);
  EXPECT_GT(car->ForwardSpeed(), 4);
  EXPECT_EQ(car->Steer(), -1);
  EXPECT_LT(Heading(car->Node()), -2);
}

TEST_F(Axes, WithInputOffTheAxesAreIgnoredAndSetInputsDrives) {
  car->SetInputEnabled(false);
  // The axes are held against the inputs given below, so if they leaked through the signs would
  // come out wrong.
  input().SetAxis("Vertical", -1);
  input().SetAxis("Horizontal", -1);
  car->SetInputs(1, 0, 0.5f);
  StepSeconds(1);
  EXPECT_EQ(car->Throttle(), 1);
  EXPECT_EQ(car->Steer(), 0.5f);
  EXPECT_GT(car->ForwardSpeed(), 4);
  EXPECT_GT(Heading(car->Node()), 2);
}

TEST_F(VehicleScene, SetInputsClampsToTheirRanges) {
  VehicleController& car = Car();
  // Throttle and steering are held in -1..1 but the brake in 0..1, so -2 becomes 0. The clamped
  // values can be read at once, without a step.
  car.SetInputs(3, -2, -7);
  EXPECT_EQ(car.Throttle(), 1);
  EXPECT_EQ(car.Brake(), 0);
  EXPECT_EQ(car.Steer(), -1);
  car.SetInputs(-3, 9, 7);
  EXPECT_EQ(car.Throttle(), -1);
  EXPECT_EQ(car.Brake(), 1);
  EXPECT_EQ(car.Steer(), 1);
}

// ---- Wheel nodes ----------------------------------------------------------------

TEST_F(VehicleScene, WheelNodesSitOnTheFloorSteerAndRollWithTheCar) {
  Floor();
  VehicleController& car = Car();
  std::vector<GameObject*> nodes;
  for (std::size_t i = 0; i < car.wheels.size(); ++i) {
    GameObject& n = Make("Wheel" + std::to_string(i), Vec3(0), &car.Node());
    // The controller moves the node given here; without it a wheel has only its WheelState.
    car.wheels[i].visual = &n.Node();
    nodes.push_back(&n);
  }
  StepSeconds(2);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Vec3 p = nodes[i]->Node().Position();
    // The wheel's centre is one radius above the floor, under its attach point.
    EXPECT_NEAR(p.y, car.wheels[i].radius, 0.003f) << "wheel " << i;
    EXPECT_NEAR(p.x, car.wheels[i].position.x, 0.003f) << "wheel " << i;
    EXPECT_NEAR(p.z, car.wheels[i].position.z, 0.003f) << "wheel " << i;
  }

  car.SetInputs(0.5f, 0, 0);
  StepSeconds(1);
  const float before = car.GetWheelState(0).spin;
  const Vec3 from = car.Node().Position();
  Steps(10);
  // Rolling without slip, forwards: the turn of the wheel matches the way covered.
  const float covered = Distance(from, car.Node().Position());
  // Repeat wraps the difference into 0..360, so spin passing a full turn between the two readings
  // does no harm. It holds only while the ten steps cover less than one turn, as whole turns would
  // be lost.
  const float turned = Repeat(car.GetWheelState(0).spin - before, 360.0f);
  // The tolerance below is a share of the distance, so the car must have gone far enough for it to
  // mean something.
  ASSERT_GT(covered, 0.4f);
  // The angle in radians times the radius is the length of tread laid down, which must equal the
  // way covered.
  EXPECT_NEAR(turned * kDeg2Rad * car.wheels[0].radius, covered, 0.02f * covered);

  // Steering of 0.6 on a 30 degree lock gives the 18 degrees expected below.
  car.SetInputs(0, 0, 0.6f);
  Steps(1);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // Taking out the car's own rotation leaves the wheel's turn relative to the chassis.
    const Quat local = glm::inverse(car.Node().Rotation()) * nodes[i]->Node().Rotation();
    // The axle is the axis the wheel rolls about, so rolling leaves it unchanged and only steering
    // shows. Turning right swings +x towards -z, hence the minus sign in the angle.
    const Vec3 axle = local * Vec3(1, 0, 0);
    // Front wheels point 18° right of the car; rear wheels straight on.
    EXPECT_NEAR(std::atan2(-axle.z, axle.x) * kRad2Deg, car.wheels[i].steer ? 18.0f : 0.0f, 0.01f) << i;
    // The wheel hangs below its attach point by the current spring length, measured along the
    // car's own down direction.
    const float hang = car.GetWheelState(static_cast<int>(i)).suspensionLength;
    EXPECT_LT(Distance(nodes[i]->Node().Position(), car.Node().TransformPoint(car.wheels[i].position - Vec3(0, hang, 0))),
              1e-4f)
        << i;
  }
}

TEST_F(VehicleScene, ACarPutSomewhereByHandDrivesOnFromThere) {
  Floor();
  // The deck is 1 thick and centred at 0.5, so its top is at y 1.
  GameObject& deck = Make("Deck", Vec3(50, 0.5f, 50));
  deck.AddComponent<BoxCollider>().SetSize(Vec3(20, 1, 20));
  VehicleController& car = Car();
  car.SetInputs(1, 0, 0);
  StepSeconds(1);
  // As placing operations do: the node moved and turned, the body follows it.
  car.SetInputs(0, 1, 0);
  car.Node().SetPositionAndRotation(Vec3(50, 1.4f, 50), Euler(0, 90, 0));
  // Moving the node does not stop the body; without this the car would carry on with the speed
  // from its run-up.
  car.Body()->SetVelocity(Vec3(0));
  Steps(1);
  // The first step's wheels already stand on the deck.
  for (int i = 0; i < car.WheelCount(); ++i) {
    // Looking after a single step catches wheel rays still cast from the old place, which would
    // report the floor instead of the deck.
    EXPECT_EQ(car.GetWheelState(i).ground.Get(), deck.GetComponent<BoxCollider>()) << "wheel " << i;
    EXPECT_LT(Distance(car.GetWheelState(i).contactPoint, Vec3(50, 1, 50)), 2) << "wheel " << i;
  }
  StepSeconds(2);
  const Vec3 p = car.Node().Position();
  EXPECT_NEAR(p.y, 1 + vehicle_test::RideHeight(car.wheels[0], 1000), 0.003f);
  EXPECT_NEAR(p.x, 50, 0.05f);
  EXPECT_NEAR(p.z, 50, 0.05f);
  EXPECT_NEAR(Heading(car.Node()), 90, 0.2f);
  car.SetInputs(1, 0, 0);
  StepSeconds(1);
  // The car was turned to face +x, so driving on must raise x and leave z alone.
  EXPECT_GT(car.Node().Position().x, 52);
  EXPECT_NEAR(car.Node().Position().z, 50, 0.05f);
}

// ---- Odd set-ups ----------------------------------------------------------------

TEST_F(VehicleScene, WithoutARigidbodyItWarnsOnceAndDoesNothing) {
  Floor();
  GameObject& go = Make("Cart", Vec3(0, 1, 0));
  auto& v = go.AddComponent<VehicleController>();
  AddWheels(v, {});
  v.inputEnabled = false;
  // These inputs stay in force. They do nothing while there is no body, and they are what drives
  // the car once one is added below.
  v.SetInputs(1, 0, 0);
  StepSeconds(1);
  // The missing body is met over a whole second of steps, yet exactly one warning may appear.
  EXPECT_EQ(t.log().Count("VehicleController needs a Rigidbody on its object", LogLevel::Warning), 1u);
  EXPECT_EQ(go.Node().Position(), Vec3(0, 1, 0));
  EXPECT_EQ(v.GroundedWheelCount(), 0);
  // A body added later is taken up.
  go.AddComponent<BoxCollider>().SetSize(Vec3(1.8f, 0.6f, 4.0f));
  go.AddComponent<Rigidbody>().SetMass(1000);
  StepSeconds(3);
  EXPECT_EQ(v.GroundedWheelCount(), 4);
  EXPECT_GT(v.ForwardSpeed(), 5);
}

TEST_F(VehicleScene, AKinematicChassisIsLeftAloneUntilItIsDynamicAgain) {
  Floor();
  VehicleController& car = Car();
  Rigidbody& rb = *car.Body();
  rb.SetKinematic(true);
  car.SetInputs(1, 0, 1);
  StepSeconds(1);
  // Exact equality: throttle, full steering and the springs must not shift a kinematic body at
  // all.
  EXPECT_EQ(car.Node().Position(), Vec3(0, 0.6f, 0));
  EXPECT_EQ(car.Node().Rotation(), Identity());
  rb.SetKinematic(false);
  // The inputs are cleared so that the car settles on the spot instead of driving off once it is
  // dynamic.
  car.SetInputs(0, 0, 0);
  StepSeconds(3);
  EXPECT_NEAR(car.Node().Position().y, vehicle_test::RideHeight(car.wheels[0], 1000), 0.003f);
  EXPECT_FALSE(std::isnan(car.Node().Position().x));
}

TEST_F(VehicleScene, AWheelAddedInPlayJoinsAtTheNextStep) {
  Floor();
  VehicleController& car = Car();
  // Dropping the last two entries removes the rear pair.
  car.wheels.pop_back();
  car.wheels.pop_back();
  StepSeconds(1);
  EXPECT_EQ(car.WheelCount(), 2);
  // Two front wheels alone: the tail drops onto the floor.
  EXPECT_GT(Angle(car.Node().Rotation(), Identity()), 3);
  // This appends a full set of four, making six. Erasing entries 2 and 3 takes out the added front
  // pair and leaves the old front wheels with the new rear ones.
  AddWheels(car, {});
  car.wheels.erase(car.wheels.begin() + 2, car.wheels.begin() + 4);
  StepSeconds(3);
  EXPECT_EQ(car.WheelCount(), 4);
  EXPECT_EQ(car.GroundedWheelCount(), 4);
  EXPECT_LT(Angle(car.Node().Rotation(), Identity()), 0.1f);
}

// ---- Repeatability --------------------------------------------------------------

// Two cars that drive, steer, brake and meet; every step's placements.
std::vector<float> DriveAndRecord() {
  // Each run builds its own world, so nothing is carried over from the run before.
  VehicleWorld run;
  run.Floor();
  VehicleController& a = run.Car("A");
  CarSetup bSetup;
  bSetup.at = Vec3(12, 0.6f, 14);
  bSetup.yaw = -90;
  VehicleController& b = run.Car("B", bSetup);
  b.inputEnabled = true;
  std::vector<float> trace;
  for (int step = 0; step < 400; ++step) {
    // Car A has full throttle for steps 0 to 199, steers right from 121 to 179 and brakes from 300
    // on. Car B is driven through the axes instead, so both ways of giving input are part of the
    // recording.
    a.SetInputs(step < 200 ? 1.0f : 0.0f, step >= 300 ? 1.0f : 0.0f, step > 120 && step < 180 ? 0.4f : 0.0f);
    run.input().SetAxis("Vertical", step > 50 ? 1.0f : 0.0f);
    run.input().SetAxis("Horizontal", step > 150 ? -0.3f : 0.0f);
    run.Steps(1);
    for (const VehicleController* v : {&a, &b}) {
      const Vec3 p = v->Node().Position();
      const Quat q = v->Node().Rotation();
      // Eight numbers per car: position, rotation and one wheel's spin. Two cars make 16 per step,
      // which the reader of the trace relies on.
      trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v->GetWheelState(1).spin});
    }
  }
  return trace;
}

TEST(VehicleRepeatability, TwoRunsAreBitIdentical) {
  const std::vector<float> first = DriveAndRecord();
  const std::vector<float> second = DriveAndRecord();
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes is stricter than comparing floats: even 0 against -0 counts as a difference.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // The runs went somewhere: car A's last position is far from where it began.
  const std::size_t last = first.size() - 16;
  // Stepping back 16 numbers reaches car A's entry in the last step, where the offsets 0 and 2 are
  // x and z.
  EXPECT_GT(Magnitude(Vec3(first[last], 0, first[last + 2])), 10.0f);
}

}  // namespace
