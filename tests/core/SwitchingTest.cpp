// Switching the player between on foot, car and van, placing, the brief
// panel and the forwarding operations scene events bind to.
#include <gtest/gtest.h>

#include "character/ControllerInputManager.h"
#include "core/GameManager.h"
#include "core/ManagerRefrences.h"
#include "data/PrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Clock.h"
#include "platform/hud/HudMarkerSystem.h"
#include "platform/ik/GrounderFullBodyBiped.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/ui/Text.h"
#include "support/GamePlayFixture.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::GamePlayContent;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

// Logs each enable and disable of the object it sits on as a plus or minus sign followed by the
// object's name. Several objects carry one and share one log, so the log shows the order across
// objects.
class ActivationOrder : public Behaviour {
 public:
  // Borrowed pointer to a vector owned by the running test. While it is null the callbacks record
  // nothing.
  static std::vector<std::string>* log;
  void OnEnabled() override {
    if (log) log->push_back("+" + Owner().Name());
  }
  void OnDisabled() override {
    if (log) log->push_back("-" + Owner().Name());
  }
};
std::vector<std::string>* ActivationOrder::log = nullptr;

struct Switching : ::testing::Test {
  TestEngine t{EngineOptions{.contentDir = GamePlayContent()}};
  core::GameManager* hub = nullptr;
  core::ManagerRefrences* refs = nullptr;
  void SetUp() override {
    t.Load(GamePlayScene());
    t.Frames(1);
    hub = core::GameManager::Instance().Get();
    refs = t.Object("Managers").GetComponent<core::ManagerRefrences>();
  }
  bool On(const char* path) { return t.Object(path).ActiveSelf(); }
  HudMarkerSystem& Hud() { return *hub->Hud; }
};

TEST_F(Switching, LeavingObjectsGoInactiveBeforeArrivingOnesAndTheHudFollows) {
  std::vector<std::string> order;
  ActivationOrder::log = &order;
  // If the car were already active, switching it on would be no change and "+Car" would not reach
  // the log.
  t.Object("Car").SetActive(false);  // hidden, as after an earlier Switch(true)
  for (const char* path : {"Player", "HUD/Player Controls", "Player Cam", "Car", "HUD/Car Controls", "Car Cam"}) {
    GameObject& go = t.Object(path);
    go.AddComponent<ActivationOrder>();
  }
  // Adding the component to an active object can itself log an enable, so the log is emptied to
  // hold just what Switch causes.
  order.clear();
  hub->Switch(false);
  // Entries hold the bare object name, so "HUD/Car Controls" appears as "+Car Controls". Comparing
  // the whole vector also catches an extra or repeated callback.
  EXPECT_EQ(order, (std::vector<std::string>{"-Player", "-Player Controls", "-Player Cam", "+Car", "+Car Controls",
                                             "+Car Cam"}));
  // The camera handed to the HUD is the one on the rig's child "Lens", while the player node
  // becomes the car itself.
  EXPECT_EQ(Hud().PlayerCamera(), t.Object("Car Cam/Lens").GetComponent<Camera>());
  EXPECT_EQ(Hud().PlayerNode(), &t.Object("Car").Node());
  hub->Switch(true);
  hub->Switch(true);  // twice leaves the same as once
  EXPECT_TRUE(On("Player") && On("Player Cam") && On("HUD/Player Controls"));
  EXPECT_FALSE(On("Car") || On("Car Cam") || On("HUD/Car Controls"));
  EXPECT_EQ(Hud().PlayerCamera(), t.Object("Player Cam/Lens").GetComponent<Camera>());
  EXPECT_EQ(Hud().PlayerNode(), &t.Object("Player").Node());
  // The vector dies with this test body but the fixture's engine lives on until afterwards, so the
  // pointer is cleared before a late disable could write through it.
  ActivationOrder::log = nullptr;
}

TEST_F(Switching, NoActiveCameraUnderTheRigLeavesTheHudWithoutOne) {
  // The rig still gets switched on here, but its lens stays off. Switch must then give the HUD
  // null and not keep an earlier camera or pick the inactive one.
  t.Object("Player Cam/Lens").SetActive(false);
  hub->Switch(true);
  EXPECT_EQ(Hud().PlayerCamera(), nullptr);
}

TEST_F(Switching, VanAndCarStatusDifferOnlyInTheFootControls) {
  refs->playerVan_Status(true);
  EXPECT_TRUE(On("Van") && On("HUD/Car Controls"));
  EXPECT_FALSE(On("HUD/Player Controls"));
  hub->Switch(false);  // the car comes in; the van stays as it was
  EXPECT_TRUE(On("Car") && On("Van"));
  refs->playerVan_Status(false);  // foot controls back even though the player is in the car
  EXPECT_TRUE(On("HUD/Player Controls"));
  EXPECT_FALSE(On("HUD/Car Controls"));
  // Both values are tried, since the foot controls that the van call brought back have to survive
  // the car going on and going off.
  refs->playerCar_Status(true);
  refs->playerCar_Status(false);
  EXPECT_TRUE(On("HUD/Player Controls"));  // the car never touches the foot controls
  // False selects the van as the HUD's player node here, whereas Switch(false) selects the car.
  refs->Hud(false);
  EXPECT_EQ(Hud().PlayerNode(), &t.Object("Van").Node());
}

TEST_F(Switching, InfoShowsTheBriefForFiveSecondsPerCallAndTimeScaleZeroHoldsIt) {
  refs->Brief("Find the keys");
  EXPECT_EQ(t.Object("HUD/Mission Panel/Brief").GetComponent<Text>()->text, "Find the keys");
  EXPECT_EQ(t.Object("HUD/Mission Panel/Brief 2").GetComponent<Text>()->text, "Find the keys");
  // Each call starts its own five-second wait. The first, made at 0 s, is due at 5 s; the second,
  // made at 2 s, is due at 7 s. The check at 5.05 s therefore sees the first wait alone.
  hub->InfoFunc();
  EXPECT_FALSE(On("HUD/Info"));
  t.Seconds(2);
  hub->InfoFunc();
  t.Seconds(3.05);
  EXPECT_TRUE(On("HUD/Info"));  // the first call's routine ran out
  // Hidden by hand so that the next time it shows can only be the work of the second call.
  t.Object("HUD/Info").SetActive(false);
  hub->TimeScale(0);
  t.Seconds(10);
  EXPECT_FALSE(On("HUD/Info"));  // the second call's wait is frozen
  hub->TimeScale(1);
  // At 5.05 s of scaled time the second wait had 1.95 s left, and the ten seconds at scale 0 used
  // up none of it, so 2.1 s is enough to finish it.
  t.Seconds(2.1);
  EXPECT_TRUE(On("HUD/Info"));
}

TEST_F(Switching, InfoPlaysTheOpeningTweenAtOnceAndTheClosingOneFiveSecondsLater) {
  Transform& panel = t.Object("HUD/Mission Panel").Node();
  hub->InfoFunc();
  t.Seconds(0.6);
  EXPECT_NEAR(panel.LocalScale().x, 1.0f, 1e-4f);  // "Positive" grows it from 0
  // This is 4.8 s after the call, just short of the five-second mark, so the panel must still be
  // fully open.
  t.Seconds(4.2);
  EXPECT_NEAR(panel.LocalScale().x, 1.0f, 1e-4f);
  // Now 5.6 s after the call, which leaves the closing tween 0.6 s, the same time the opening one
  // was given.
  t.Seconds(0.8);
  EXPECT_NEAR(panel.LocalScale().x, 0.0f, 1e-4f);  // "Negative" shrank it again
}

TEST_F(Switching, PlacingAlignsInOnePlacementAndControlsGateTheInput) {
  GameObject& mark = t.engine().CreateObject("Mark");
  // A yaw of 90 degrees turns forward from +z to +x, which is why the player's forward x is
  // expected to be 1. The distinct 3 and 7 keep the axes from being mixed up unnoticed.
  mark.Node().SetPositionAndRotation({3, 0, 7}, Euler(0, 90, 0));
  refs->SetPlayerPositionAndRotation(&mark.Node());
  EXPECT_NEAR(t.Object("Player").Node().Position().z, 7, 1e-5f);
  EXPECT_NEAR(t.Object("Player").Node().Forward().x, 1, 1e-5f);
  refs->SetPlayerCarPositionAndRotation(&mark.Node());
  EXPECT_NEAR(t.Object("Car").Node().Position().x, 3, 1e-5f);
  hub->SetControlls(false);
  EXPECT_FALSE(hub->Player->GetComponent<character::ControllerInputManager>()->CanControl);
}

TEST_F(Switching, SceneLoaderStoresTheEnvironmentBeforeTheSceneStarts) {
  refs->SceneLoader("Env A");
  // No frame runs between the call and this check, so the index has to be stored during the call
  // itself.
  EXPECT_EQ(data::EnironmentIndex.Get(), 1);
  refs->SceneLoaderOne("Env A");
  // The previous call left 1 here, so reading 0 proves that SceneLoaderOne writes the value and
  // does not merely leave a default.
  EXPECT_EQ(data::EnironmentIndex.Get(), 0);
}


// The forwarding operations on the shipped "Game Play", where the vehicles,
// the vehicle camera, the grounding IK and the HUD buttons are the real ones.
struct ShippedSwitching : ::testing::Test {
  TestEngine t;
  core::ManagerRefrences* refs = nullptr;
  void SetUp() override {
    data::Activity.Set(42);  // no mission runs: nothing else moves the objects
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to use the
    // null refs.
    ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
    t.Frames(1);
    refs = t.Object("Managers").GetComponent<core::ManagerRefrences>();
  }
  bool On(const char* path) { return t.Object(path).ActiveSelf(); }
};

TEST_F(ShippedSwitching, TheVehicleCameraFollowsTheCarOnTrueAndTheVanOnFalse) {
  auto* follower = t.Object("Car Cam").GetComponent<VehicleCameraController>();
  auto* car = t.Object("Player Car").GetComponent<VehicleController>();
  auto* van = t.Object("Player Van").GetComponent<VehicleController>();
  ASSERT_TRUE(follower && car && van);
  // Calling both ways makes the target move from van to car, so a call that did nothing would fail
  // one of the two checks whatever the camera followed at first.
  refs->CarSiwtcher(false);
  EXPECT_EQ(follower->Target(), van);
  refs->CarSiwtcher(true);
  EXPECT_EQ(follower->Target(), car);
}

TEST_F(ShippedSwitching, StatusAndCameraSwitchesSetEachSide) {
  auto* grounder = t.Object("Player/Model").GetComponent<GrounderFullBodyBiped>();
  ASSERT_NE(grounder, nullptr);
  struct Case {
    bool check;
    bool playerOn, grounderOn, playerCamOn, carCamOn;
  };
  // The false case runs first, so the true case has to bring back what was just switched off. The
  // car camera is always the opposite of the player camera.
  for (const Case c : {Case{false, false, false, false, true}, Case{true, true, true, true, false}}) {
    SCOPED_TRACE(c.check);
    refs->Player_Status(c.check);
    EXPECT_EQ(On("Player"), c.playerOn);
    refs->player_Com(c.check);
    EXPECT_EQ(grounder->Enabled(), c.grounderOn);
    refs->Camera_Switch(c.check);
    EXPECT_EQ(On("Player Cam"), c.playerCamOn);
    EXPECT_EQ(On("Car Cam"), c.carCamOn);
  }
}

TEST_F(ShippedSwitching, CheckPointButtonsShow) {
  // Were either button already visible, the checks below would pass without Btn_Check doing
  // anything.
  ASSERT_FALSE(On("HUD/Allow") || On("HUD/Stop"));
  refs->Btn_Check();
  EXPECT_TRUE(On("HUD/Allow"));
  EXPECT_TRUE(On("HUD/Stop"));
}

TEST_F(ShippedSwitching, TheActionButtonOnItsCanvasTakesTheSprite) {
  refs->Sprite_changer("steering-wheel");
  EXPECT_EQ(t.Object("HUD/Action").GetComponent<Image>()->sprite, "steering-wheel");
  // The sprite name alone could be right even if the call had logged an error, so the log is
  // checked as well.
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

TEST_F(ShippedSwitching, OnFootTheHudMarksFromThePlayersRigFromTheStart) {
  HudMarkerSystem& hud = *HudMarkerSystem::Instance();
  // No Switch has been called yet, so this is the start-up state. In this scene the Camera sits on
  // "Player Cam" itself, not on a child as in the other fixture.
  EXPECT_EQ(hud.PlayerCamera(), t.Object("Player Cam").GetComponent<Camera>());
  EXPECT_EQ(hud.PlayerNode(), &t.Object("Player").Node());
  // Going to the car and back makes Switch look the camera up again, and it has to find the same
  // one.
  core::GameManager::Instance()->Switch(false);
  core::GameManager::Instance()->Switch(true);
  EXPECT_EQ(hud.PlayerCamera(), t.Object("Player Cam").GetComponent<Camera>());
}

}  // namespace
