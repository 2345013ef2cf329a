// A vehicle and its body switched off, on and destroyed in every order,
// including from other behaviours in the middle of a physics step. Built with
// ASan, a step that touched a body Bullet no longer holds would stop the run.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "VehicleFixture.h"

using namespace vehicle_test;

namespace {

// Both refs are still empty when a script runs for step -1, as the test fills them once the car is
// built. Hooks therefore capture the Tracked itself and read the refs only when they act.
struct Tracked {
  Ref<GameObject> object;
  Ref<VehicleController> vehicle;
  GameObject& go() const { return *object; }
  // Looked up afresh on each call, because some scripts destroy the body and later add another; a
  // kept pointer would dangle.
  Rigidbody* body() const { return object ? object->GetComponent<Rigidbody>() : nullptr; }
};

// Runs `act` on a chosen step, from its own physics-step moment; placed on
// another object made before the car, it acts before the car's moment in
// that step, on the car's object after it.
class StepHook : public Behaviour {
 public:
  // Matches no step until it is set, since the count starts at 0 and rises.
  int step = -1;
  std::function<void()> act;
  void OnPhysicsStep() override {
    // The count moves on before the action runs, so a hook acts once: one that switches off its
    // own object at 40 resumes at 41. Made at step -1 or 0, it counts in line with the test's
    // loop.
    if (count_++ == step && act) act();
  }

 private:
  int count_ = 0;
};

using Script = std::function<void(VehicleWorld&, Tracked&, int step)>;

// How the car ends up after the script.
enum class End {
  Drives,      // rests on its springs and answers the throttle
  OnItsBox,    // a body without suspension: its box lies on the floor
  Held,        // no body: nothing moves it
  Gone,        // the object is destroyed
};

struct LifeCase {
  const char* name;
  Script script;
  End end;
};
// GoogleTest finds this by argument type, so it must stay in LifeCase's namespace; failures then
// show the case name instead of raw bytes.
void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

// The latest scripted change comes at step 100, which leaves 50 steps to run after it.
constexpr int kSteps = 150;

// The mass must equal the car's default, as the expected ride height is worked out for 1000 kg:
// 9810 / (4 * 35000) gives about 0.07 of spring compression.
void AddBody(Tracked& c) { c.go().AddComponent<Rigidbody>().SetMass(1000); }

// Changes made directly in a script fall between two steps; those made through a StepHook fall
// inside one.
std::vector<LifeCase> Cases() {
  return {
      {"DeactivateThenActivate",
       [](VehicleWorld&, Tracked& c, int s) {
         if (s == 40) c.go().SetActive(false);
         if (s == 60) c.go().SetActive(true);
       },
       End::Drives},
      {"DisableTheVehicleThenEnableIt",
       [](VehicleWorld&, Tracked& c, int s) {
         if (s == 40) c.vehicle->SetEnabled(false);
         if (s == 100) c.vehicle->SetEnabled(true);
       },
       End::Drives},
      {"DisableTheVehicle", [](VehicleWorld&, Tracked& c, int s) { if (s == 40) c.vehicle->SetEnabled(false); },
       End::OnItsBox},
      {"DisableTheBodyThenEnableIt",
       [](VehicleWorld&, Tracked& c, int s) {
         if (s == 40) c.body()->SetEnabled(false);
         if (s == 70) c.body()->SetEnabled(true);
       },
       End::Drives},
      {"DisableTheBodyAndTheVehicleThenEnableInTheOtherOrder",
       [](VehicleWorld&, Tracked& c, int s) {
         if (s == 40) c.body()->SetEnabled(false);
         if (s == 41) c.vehicle->SetEnabled(false);
         // For one step the vehicle is enabled while its body is still off.
         if (s == 70) c.vehicle->SetEnabled(true);
         if (s == 71) c.body()->SetEnabled(true);
       },
       End::Drives},
      {"DestroyTheBodyThenAddANewOne",
       [](VehicleWorld&, Tracked& c, int s) {
         if (s == 40) DestroyImmediate(*c.body());
         if (s == 70) AddBody(c);
       },
       End::Drives},
      {"DestroyTheBody", [](VehicleWorld&, Tracked& c, int s) { if (s == 40) DestroyImmediate(*c.body()); }, End::Held},
      {"DestroyTheBodyAtTheEndOfTheFrame", [](VehicleWorld&, Tracked& c, int s) { if (s == 40) Destroy(*c.body()); },
       End::Held},
      {"DestroyTheVehicle", [](VehicleWorld&, Tracked& c, int s) { if (s == 40) DestroyImmediate(*c.vehicle); },
       End::OnItsBox},
      {"DestroyTheObjectWhileItDrives",
       [](VehicleWorld&, Tracked& c, int s) {
         if (s == 20) c.vehicle->SetInputs(1, 0, 0.3f);
         if (s == 40) Destroy(c.go());
       },
       End::Gone},
      {"DestroyTheObjectNow", [](VehicleWorld&, Tracked& c, int s) { if (s == 40) DestroyImmediate(c.go()); }, End::Gone},
      {"DestroyTheBodyWhileInactiveThenActivateAndAddOne",
       [](VehicleWorld&, Tracked& c, int s) {
         if (s == 40) c.go().SetActive(false);
         if (s == 50) DestroyImmediate(*c.body());
         // The vehicle wakes with no body at all and has to wait 20 steps for the new one.
         if (s == 60) c.go().SetActive(true);
         if (s == 80) AddBody(c);
       },
       End::Drives},
      {"DeactivateThenDestroyTheObject",
       [](VehicleWorld&, Tracked& c, int s) {
         if (s == 40) c.go().SetActive(false);
         if (s == 50) DestroyImmediate(c.go());
       },
       End::Gone},
      {"ABehaviourAfterTheCarDisablesTheBodyInTheSameStep",
       [](VehicleWorld&, Tracked& c, int s) {
         // Step 0 is the first call in which the car exists. Added after the vehicle component,
         // the hook gets its moment after the vehicle's.
         if (s == 0) {
           auto& hook = c.go().AddComponent<StepHook>();
           hook.step = 40;
           hook.act = [&c] { c.body()->SetEnabled(false); };
         }
         if (s == 70) c.body()->SetEnabled(true);
       },
       End::Drives},
      {"ABehaviourBeforeTheCarDestroysTheBodyInTheSameStep",
       [](VehicleWorld& w, Tracked& c, int s) {
         if (s == -1) {
           auto& hook = w.Make("Saboteur").AddComponent<StepHook>();
           hook.step = 40;
           hook.act = [&c] { DestroyImmediate(*c.body()); };
         }
       },
       End::Held},
      {"ABehaviourOnTheCarDeactivatesItInTheSameStep",
       [](VehicleWorld&, Tracked& c, int s) {
         if (s == 0) {
           auto& hook = c.go().AddComponent<StepHook>();
           hook.step = 40;
           hook.act = [&c] { c.go().SetActive(false); };
         }
         if (s == 70) c.go().SetActive(true);
       },
       End::Drives},
      {"ABehaviourBeforeTheCarDestroysItInTheSameStep",
       [](VehicleWorld& w, Tracked& c, int s) {
         if (s == -1) {
           auto& hook = w.Make("Saboteur").AddComponent<StepHook>();
           hook.step = 40;
           // The hook sits on another object, so destroying the car does not destroy the function
           // that is running.
           hook.act = [&c] { DestroyImmediate(c.go()); };
         }
       },
       End::Gone},
  };
}

// VehicleScene already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class VehicleLife : public VehicleScene, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(VehicleLife, EndsAsExpectedAndTouchesNothingGone) {
  const LifeCase& c = GetParam();
  Floor();
  // Step -1 comes before the car exists: a behaviour made then runs its
  // moments before the car's.
  Tracked car;
  c.script(*this, car, -1);
  VehicleController& v = Car();
  car.object = &v.Owner();
  car.vehicle = &v;
  // Taken before the loop because a script may destroy the vehicle and its wheels. After the loop
  // the car is reached only through the refs, not through v.
  const float ride = vehicle_test::RideHeight(v.wheels[0], 1000);
  for (int s = 0; s < kSteps; ++s) {
    // The script runs ahead of its step, so a change at 40 is already in force when step 40 is
    // simulated.
    c.script(*this, car, s);
    Steps(1);
  }
  switch (c.end) {
    case End::Drives: {
      // Extra time for the springs to settle, since the height below is held to 0.003.
      StepSeconds(3);
      ASSERT_TRUE(car.object);
      EXPECT_NEAR(car.go().Node().Position().y, ride, 0.003f);
      car.vehicle->SetInputs(1, 0, 0);
      StepSeconds(1);
      EXPECT_GT(car.vehicle->ForwardSpeed(), 5);
      break;
    }
    case End::OnItsBox:
      ASSERT_TRUE(car.object);
      // The box is 0.6 high and centred 0.3 above the node, so its underside is level with the
      // node; lying on the floor puts the node at 0.
      EXPECT_NEAR(car.go().Node().Position().y, 0, 0.05f);
      break;
    case End::Held: {
      ASSERT_TRUE(car.object);
      const Vec3 at = car.go().Node().Position();
      StepSeconds(1);
      // Exact equality is intended: with no body, not even a tiny drift is accepted.
      EXPECT_EQ(car.go().Node().Position(), at);
      EXPECT_EQ(car.vehicle->GroundedWheelCount(), 0);
      break;
    }
    case End::Gone:
      StepSeconds(1);
      EXPECT_FALSE(car.object);
      // The floor has a collider but no Rigidbody, and it is not part of the expected count.
      EXPECT_EQ(world().BodyCount(), 0u);
      break;
  }
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Orders, VehicleLife, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleScene, AnInactiveCarMadeActiveLaterSettlesAndDrives) {
  Floor();
  VehicleController& v = Car();
  v.Owner().SetActive(false);
  StepSeconds(1);
  // The car was switched off before its first step, so it must still hang exactly at its starting
  // height.
  EXPECT_EQ(v.Node().Position(), Vec3(0, 0.6f, 0));
  v.Owner().SetActive(true);
  StepSeconds(3);
  EXPECT_NEAR(v.Node().Position().y, vehicle_test::RideHeight(v.wheels[0], 1000), 0.003f);
}

// The world is local to the loop body, so each pass ends by tearing down an engine with car A
// under throttle and car B live or inactive.
TEST(VehicleEngineEnd, TheEngineCanGoWithCarsLiveOrInactive) {
  for (bool active : {true, false}) {
    VehicleWorld w;
    w.Floor();
    VehicleController& a = w.Car("A");
    CarSetup far;
    far.at = Vec3(10, 0.6f, 0);
    VehicleController& b = w.Car("B", far);
    a.SetInputs(1, 0, 0);
    w.Steps(30);
    b.Owner().SetActive(active);
    w.Steps(5);
    EXPECT_GT(a.ForwardSpeed(), 1);
    EXPECT_EQ(b.GroundedWheelCount(), active ? 4 : 0);
  }
}

}  // namespace
