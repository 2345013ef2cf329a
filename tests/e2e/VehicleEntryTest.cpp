// Getting into the player car and out again on the shipped "Game Play",
// through input alone: walk up to the parked car, press the action button,
// drive, stop, press it again.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "core/ManagerRefrences.h"
#include "core/VehicleEntry.h"
#include "data/PrefKeys.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/vehicles/VehicleController.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct CarRoad : ::testing::Test {
  TestEngine t;
  ScriptedInput* script = nullptr;
  void SetUp() override {
    data::Activity.Set(42);  // no mission: nothing but the player moves the parked car
    ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
    script = &t.engine().GetService<Input>().Script();
  }
  GameObject& Player() { return t.Object("Player"); }
  GameObject& Car() { return t.Object("Player Car"); }
  VehicleController& Vehicle() { return *Car().GetComponent<VehicleController>(); }
  void Press(const char* button) {
    script->Tap(button);
    t.Frames(2);
  }
};

}  // namespace

TEST_F(CarRoad, TheActionButtonGetsThePlayerIntoTheParkedCarAndOutAgainBesideIt) {
  t.Frames(30);
  ASSERT_TRUE(Car().ActiveInHierarchy()) << "the car stands parked in the street";
  const Vec3 parked = Car().Node().Position();

  // Too far away, the button does nothing.
  ASSERT_GT(Flat(Player().Node().Position(), parked), 4);
  Press("Action");
  EXPECT_TRUE(Player().ActiveInHierarchy());

  // The keys walk the player, never the parked car.
  script->SetAxis("Horizontal", 1);
  for (int frame = 0; frame < 600 && Flat(Player().Node().Position(), Car().Node().Position()) > 3; ++frame) t.Frames(1);
  script->SetAxis("Horizontal", 0);
  ASSERT_LE(Flat(Player().Node().Position(), Car().Node().Position()), 3) << "walked up to the car";
  EXPECT_LT(Flat(Car().Node().Position(), parked), 0.05f) << "the parked car did not drive off with the keys";

  Press("Action");
  EXPECT_FALSE(Player().ActiveInHierarchy()) << "in the car";
  EXPECT_TRUE(t.Object("Car Cam").ActiveInHierarchy());
  EXPECT_TRUE(t.Object("HUD/Car Controls").ActiveInHierarchy());
  EXPECT_TRUE(Vehicle().inputEnabled);

  const Vec3 before = Car().Node().Position();
  script->SetAxis("Vertical", 1);
  t.Frames(90);
  EXPECT_GT(Flat(Car().Node().Position(), before), 2) << "the car drives on the keys";

  // Moving fast, the button does not throw the player out.
  ASSERT_GT(std::abs(Vehicle().ForwardSpeed()), 2.5f);
  Press("Action");
  EXPECT_FALSE(Player().ActiveInHierarchy());

  script->SetAxis("Vertical", -1);
  for (int frame = 0; frame < 600 && Vehicle().ForwardSpeed() > 0.5f; ++frame) t.Frames(1);
  script->SetAxis("Vertical", 0);
  t.Frames(10);
  Press("Action");
  ASSERT_TRUE(Player().ActiveInHierarchy()) << "out of the car";
  EXPECT_TRUE(t.Object("Player Cam").ActiveInHierarchy());
  EXPECT_FALSE(t.Object("Car Cam").ActiveInHierarchy());
  EXPECT_TRUE(Car().ActiveInHierarchy()) << "the car stays in the street";
  const Vec3 stop = Car().Node().Position();
  const Vec3 out = Player().Node().Position();
  EXPECT_NEAR(Flat(out, stop), 1.7f, 0.3f) << "beside the car";
  EXPECT_LT(glm::dot(out - stop, Car().Node().Right()), 0) << "at the driver's door, on its left";

  // Walking away, the car stays where it was left.
  script->SetAxis("Vertical", 1);
  t.Frames(60);
  script->SetAxis("Vertical", 0);
  EXPECT_LT(Flat(Car().Node().Position(), stop), 0.1f);
  EXPECT_GT(Flat(Player().Node().Position(), out), 0.5f) << "the player walks";
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
}

// During a conversation or a cutscene the action key advances the story; the
// controls are taken, so the same press must neither get in nor get out.
TEST_F(CarRoad, TheActionButtonDoesNothingWhileThePlayerHasNoControl) {
  t.Frames(30);
  auto* hub = core::GameManager::Instance().Get();
  ASSERT_NE(hub, nullptr);
  script->SetAxis("Horizontal", 1);
  for (int frame = 0; frame < 600 && Flat(Player().Node().Position(), Car().Node().Position()) > 3; ++frame) t.Frames(1);
  script->SetAxis("Horizontal", 0);
  t.Frames(10);
  ASSERT_LE(Flat(Player().Node().Position(), Car().Node().Position()), 3) << "walked up to the car";

  hub->SetControlls(false);
  Press("Action");
  EXPECT_TRUE(Player().ActiveInHierarchy()) << "no control: not into the car";
  hub->SetControlls(true);
  Press("Action");
  ASSERT_FALSE(Player().ActiveInHierarchy()) << "with control back, the same press gets in";

  hub->SetControlls(false);
  Press("Action");
  EXPECT_FALSE(Player().ActiveInHierarchy()) << "no control: not out of the standing car";
  hub->SetControlls(true);
  Press("Action");
  EXPECT_TRUE(Player().ActiveInHierarchy()) << "with control back, out again";
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
}

// The van is the mission's to bring in (its event lists combine the
// switching operations); once the player sits in it, it takes the keys, the
// car left standing ignores them, and the action button neither gets him out
// nor throws him into the car.
TEST_F(CarRoad, OnlyTheVehicleThePlayerSitsInObeysTheKeys) {
  t.Frames(30);
  auto* refs = t.Object("Managers").GetComponent<core::ManagerRefrences>();
  GameObject& van = t.Object("Player Van");
  van.Node().SetPositionAndRotation(Car().Node().Position() + Vec3(-6, 0, 8), Quat(1, 0, 0, 0));
  van.SetActive(true);
  t.Frames(30);
  const Vec3 vanParked = van.Node().Position();
  script->SetAxis("Vertical", 1);
  t.Frames(60);
  script->SetAxis("Vertical", 0);
  EXPECT_LT(Flat(van.Node().Position(), vanParked), 0.05f) << "the van stood while the player walked";

  refs->Player_Status(false);
  refs->playerVan_Status(true);
  refs->Camera_Switch(false);
  refs->CarSiwtcher(false);
  refs->Hud(false);
  const Vec3 carParked = Car().Node().Position();
  script->SetAxis("Vertical", 1);
  t.Frames(90);
  script->SetAxis("Vertical", 0);
  EXPECT_GT(Flat(van.Node().Position(), vanParked), 2) << "the van drives on the keys";
  EXPECT_LT(Flat(Car().Node().Position(), carParked), 0.05f) << "the car does not";

  script->SetAxis("Vertical", -1);
  for (int frame = 0; frame < 600 && van.GetComponent<VehicleController>()->ForwardSpeed() > 0.3f; ++frame) t.Frames(1);
  script->SetAxis("Vertical", 0);
  t.Frames(10);
  Press("Action");
  EXPECT_FALSE(Player().ActiveInHierarchy()) << "still in the van";
  EXPECT_EQ(core::VehicleEntry::Driven(*core::GameManager::Instance()), &van);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
}

// A car that lies on its roof with the player in it is set back on its
// wheels after a few seconds, where it lay, and drives on.
TEST_F(CarRoad, ACarOnItsRoofIsSetBackOnItsWheels) {
  t.Frames(30);
  script->SetAxis("Horizontal", 1);
  for (int frame = 0; frame < 600 && Flat(Player().Node().Position(), Car().Node().Position()) > 3; ++frame) t.Frames(1);
  script->SetAxis("Horizontal", 0);
  Press("Action");
  ASSERT_FALSE(Player().ActiveInHierarchy()) << "in the car";
  Transform& car = Car().Node();
  const Vec3 at = car.Position() + Vec3(0, 1.5f, 0);
  const Vec3 heading = car.Forward();
  car.SetPositionAndRotation(at, car.Rotation() * AngleAxis(180.0f, Vec3(0, 0, 1)));
  t.Seconds(2);
  ASSERT_LT(car.Up().y, 0) << "on its roof for a while yet";
  t.Seconds(2);
  EXPECT_GT(car.Up().y, 0.95f) << "on its wheels again";
  EXPECT_LT(Flat(car.Position(), at), 2) << "where it lay";
  EXPECT_GT(glm::dot(car.Forward(), heading), 0.9f) << "facing the way it faced";
  EXPECT_TRUE(t.log().Contains("Overturned, set back on its wheels", LogLevel::Warning));
  script->SetAxis("Vertical", 1);
  const Vec3 before = car.Position();
  t.Frames(90);
  script->SetAxis("Vertical", 0);
  EXPECT_GT(Flat(car.Position(), before), 2) << "and drives on";
}
