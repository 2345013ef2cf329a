// Mission 5, the delivery, on the shipped content: after the foreman's talk
// the player drives his car to the depot, gets out, takes the van through the
// action button the van's volume offers, and drives the van to the market,
// whose volume takes only the van. The scripted player plays it through the
// controls and touches alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BotRun.h"

#include "core/VehicleEntry.h"
#include "core/GameManager.h"
#include "data/PrefKeys.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/hud/HudMarkerSystem.h"
#include "platform/input/Input.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "platform/vehicles/VehicleController.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

constexpr double kBudgetSeconds = 90;
const char* const kSteps[] = {"Car", "Depot", "Van", "Deliver"};

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct MissionFive : BotRun {
  void SetUp() override { StartScene("Game Play", 5); }
  GameObject& Step(const char* name) { return t.Object(std::string("Missions/Mission 5/") + name); }
  GameObject& Van() { return t.Object("Player Van"); }
  GameObject& Car() { return t.Object("Player Car"); }
  bool Completed() { return t.log().Contains("Mission 5 Activity Completed"); }
  bool InVan() {
    auto* hub = core::GameManager::Instance().Get();
    return hub && core::VehicleEntry::Driven(*hub) == &Van();
  }
  void NoErrors() {
    const auto errors = t.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
};

TEST_F(MissionFive, TheBotDrivesTheCarToTheDepotAndDeliversInTheVanWithinItsBudget) {
  data::UnlockLevel.Set(5);
  std::vector<std::string> shown;  // the steps in the order they came up
  bool talked = false, drovePlayerCar = false;
  int frames = 0;
  const bool done = PlayUntil(kBudgetSeconds, [&] {
    ++frames;
    for (const char* step : kSteps)
      if (Step(step).ActiveInHierarchy() && (shown.empty() || shown.back() != step)) shown.push_back(step);
    talked |= player.Player().Acting() == "conversation";
    auto* hub = core::GameManager::Instance().Get();
    drovePlayerCar |= hub && core::VehicleEntry::Driven(*hub) == &Car();
    return Completed();
  });
  ASSERT_TRUE(done) << "not delivered in " << kBudgetSeconds << " s; steps seen: " << shown.size();
  EXPECT_EQ(shown, (std::vector<std::string>{"Car", "Depot", "Van", "Deliver"}));
  EXPECT_TRUE(talked) << "the foreman's talk came first";
  EXPECT_TRUE(drovePlayerCar);
  EXPECT_TRUE(InVan()) << "he finished in the van";
  EXPECT_LT(Flat(Van().Node().Position(), Step("Deliver").Node().Position()), 10) << "the van reached the market";
  EXPECT_GT(Flat(Car().Node().Position(), Step("Deliver").Node().Position()), 20) << "the car stayed at the depot";
  EXPECT_GE(frames, 25 * 60) << "a mission, not a formality";
  EXPECT_EQ(data::UnlockLevel.Get(), 6);
  NoErrors();
}

// The market takes the van only: the car driven into its volume completes
// nothing. The test shows the market's step while the player still sits in
// the car at the depot and sets the car on the market's road, a block north
// of it; the bot drives it in.
TEST_F(MissionFive, TheCarDrivenToTheMarketDoesNotCompleteIt) {
  ASSERT_TRUE(PlayUntil(60, [&] { return Step("Van").ActiveInHierarchy(); }));
  ASSERT_FALSE(t.Object("Player").ActiveInHierarchy()) << "still in the car";
  Step("Van").SetActive(false);
  Step("Deliver").SetActive(true);
  const Vec3 market = Step("Deliver").Node().Position();
  Car().Node().SetPositionAndRotation(market + Vec3(-1, 0.2f, 25), Euler(0, 180, 0));
  auto* car = Car().GetComponent<VehicleController>();
  ASSERT_TRUE(PlayUntil(30, [&] { return Flat(Car().Node().Position(), market) < 3 && car->Speed() < 0.5f; }))
      << "the bot drove the car to the market";
  PlayUntil(5, [] { return false; });
  EXPECT_LT(Flat(Car().Node().Position(), market), 4) << "it stood in the market's volume";
  EXPECT_FALSE(Completed());
  EXPECT_TRUE(Step("Deliver").ActiveInHierarchy());
  EXPECT_FALSE(t.Object("HUD/Complete").ActiveInHierarchy());
  NoErrors();
}

// Once in the van the vehicle camera, the brain and the HUD markers are on the
// van, the van drives on the keys and the car left at the depot does not move.
TEST_F(MissionFive, AfterTheSwitchTheCameraAndTheHudFollowTheVanAndTheCarStaysParked) {
  ASSERT_TRUE(PlayUntil(60, [&] { return InVan(); }));
  auto* hud = t.Object("HUD").GetComponent<HudMarkerSystem>();
  EXPECT_EQ(hud->PlayerNode(), &Van().Node());
  EXPECT_EQ(hud->PlayerCamera(), t.Object("Car Cam/Lens").GetComponent<Camera>());
  EXPECT_EQ(t.Object("Car Cam").GetComponent<VehicleCameraController>()->Target(),
            Van().GetComponent<VehicleController>());
  EXPECT_FALSE(t.Object("Player Cam").ActiveInHierarchy());
  EXPECT_FALSE(t.Object("HUD/Player Controls").ActiveInHierarchy());
  EXPECT_TRUE(t.Object("HUD/Car Controls").ActiveInHierarchy());
  const Vec3 parked = Car().Node().Position();
  const Vec3 start = Van().Node().Position();
  PlayUntil(4, [] { return false; });
  EXPECT_GT(Flat(Van().Node().Position(), start), 8) << "the van drives on the keys";
  EXPECT_LT(Flat(Car().Node().Position(), parked), 0.1f) << "the car at the depot ignores them";
  EXPECT_EQ(t.Object("Main Camera").GetComponent<CameraBrain>()->LiveCamera(),
            t.Object("Car Cam/Lens").GetComponent<VirtualCamera>());
  const Vec3 lens = t.Object("Car Cam/Lens").Node().Position();
  EXPECT_LT(Flat(lens, Van().Node().Position()), 12) << "the camera keeps up";
  EXPECT_LT(glm::dot(lens - Van().Node().Position(), Van().Node().Forward()), 0) << "from behind the van";
  EXPECT_EQ(hud->PlayerNode(), &Van().Node());
  NoErrors();
}

// By the van the HUD's action button is up; the action key presses it as a
// touch would, and the player sits in the van (not in the car nearby).
TEST_F(MissionFive, TheActionKeyPressesTheVansButton) {
  GameObject& button = t.Object("HUD/Action");
  ASSERT_TRUE(PlayUntil(60, [&] { return button.ActiveInHierarchy(); }));
  ASSERT_TRUE(t.Object("Player").ActiveInHierarchy());
  t.engine().GetService<Input>().Script().Tap("Action");
  t.Frames(2);
  EXPECT_FALSE(button.ActiveInHierarchy()) << "one press spends it";
  EXPECT_FALSE(t.Object("Player").ActiveInHierarchy());
  EXPECT_TRUE(InVan());
  EXPECT_TRUE(Step("Deliver").ActiveInHierarchy());
  NoErrors();
}

// A van rolled onto its roof on the way is set back on its wheels where it
// lies, and the delivery still gets done.
TEST_F(MissionFive, AVanOnItsRoofIsSetBackOnItsWheelsAndTheDeliveryGoesOn) {
  ASSERT_TRUE(PlayUntil(60, [&] { return InVan(); }));
  PlayUntil(1, [] { return false; });
  Transform& van = Van().Node();
  const Vec3 at = van.Position() + Vec3(0, 1.5f, 0);
  van.SetPositionAndRotation(at, van.Rotation() * AngleAxis(180.0f, Vec3(0, 0, 1)));
  PlayUntil(1.5, [] { return false; });
  ASSERT_LT(van.Up().y, 0) << "it lies on its roof for a while";
  ASSERT_TRUE(PlayUntil(6, [&] { return van.Up().y > 0.95f; })) << "set back on its wheels";
  EXPECT_LT(Flat(van.Position(), at), 3) << "where it lay";
  EXPECT_TRUE(t.log().Contains("Overturned, set back on its wheels", LogLevel::Warning));
  EXPECT_TRUE(PlayUntil(60, [&] { return Completed(); }));
  NoErrors();
}

// Steady frames of the van's drive to the market allocate nothing.
TEST_F(MissionFive, DrivingTheVanAllocatesNothingPerFrame) {
  ASSERT_TRUE(PlayUntil(60, [&] { return InVan(); }));
  auto* van = Van().GetComponent<VehicleController>();
  ASSERT_TRUE(PlayUntil(10, [&] { return van->Speed() > 4; }));
  testing_support::StartCountingAllocations();
  PlayUntil(1, [] { return false; });
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  EXPECT_EQ(player.Player().Acting(), "drive");
  EXPECT_GT(van->Speed(), 3) << "the frames counted were frames of the drive";
  EXPECT_FALSE(Completed());
}

}  // namespace
