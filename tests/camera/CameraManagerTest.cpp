// The camera manager's look input gate, heading, shake and update mode, and
// the player-target binding of virtual cameras.
#include <gtest/gtest.h>

#include "camera/CameraManager.h"
#include "character/ControllerInputManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "support/GamePlayFixture.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::GamePlayContent;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

// Tests the camera manager and its helpers in a small scene put together from kRig and kManager.
// The fixture loads the scene and runs one frame, so that start-up has wired the references and
// targets before a test reads them. Look input enters through the scripted input service and shows
// as the axis values of the orbit camera; other calls reach the brain and the shake source through
// the references in kManager. Each test has its own engine, so changed settings don't carry over.
const std::string kRig = R"(,
  { "name": "Brain", "tag": "MainCamera", "components": [ { "type": "Camera" }, { "type": "CameraBrain" } ] },
  { "name": "Orbit", "components": [ { "type": "OrbitCamera", "fields": {
      "follow": "@/Player", "horizontalAxis": { "inputAxisName": "Mouse X", "maxSpeed": 90 } } } ] },
  { "name": "Shaker", "components": [ { "type": "ImpulseSource" } ] },
  { "name": "Watcher", "components": [ { "type": "VirtualCamera" },
      { "type": "CameraTargetSetPlayer", "fields": { "SetFollow": false } } ] },
  { "name": "Follower", "components": [ { "type": "VirtualCamera" }, { "type": "CameraTargetSetPlayer" } ] },
  { "name": "Smart Switch", "components": [ { "type": "CameraUpdateChanger", "fields": { "m_UpdateMethod": 2 } } ] })";
// Begins with a comma because it is spliced in behind other components. In a reference the part
// before # is the path of the node and the part after it the component wanted there.
const std::string kManager = R"(, { "type": "CameraManager", "fields": {
    "CameraBrain": "@/Brain#CameraBrain", "MainCamera": "@/Orbit#OrbitCamera", "DefaultCameraShaker": "@/Shaker#ImpulseSource" } })";

struct CameraRigTest : ::testing::Test {
  TestEngine t{EngineOptions{.contentDir = GamePlayContent()}};
  camera::CameraManager* manager = nullptr;
  OrbitCamera* orbit = nullptr;
  void SetUp() override {
    t.Load(GamePlayScene(kRig, "[]", kManager));
    t.Frames(1);
    // Fetched after the load, since the manager comes with the scene. Both pointers are borrowed:
    // the scene's objects own the components.
    manager = camera::CameraManager::Instance().Get();
    orbit = t.Object("Orbit").GetComponent<OrbitCamera>();
  }
};

TEST_F(CameraRigTest, LookInputTurnsTheOrbitOnlyWhileThePlayerHasControl) {
  ASSERT_NE(manager, nullptr);
  // The scene text names "Mouse X" here. With the name gone the orbit camera can't read the axis
  // itself, which would bypass the control gate.
  EXPECT_TRUE(orbit->horizontalAxis.inputAxisName.empty());  // the manager is its only input
  auto& input = t.engine().GetService<Input>().Script();
  input.SetAxis("Mouse X", 1.0f);
  t.Frames(2);
  EXPECT_FLOAT_EQ(orbit->horizontalAxis.inputValue, 1.0f);
  t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl = false;
  t.Frames(1);
  // Taken after the frame that closed the gate, while the scripted axis is still at 1. The ten
  // frames that follow must not turn the camera, neither from input nor from leftover speed.
  const float heading = orbit->horizontalAxis.value;
  EXPECT_FLOAT_EQ(orbit->horizontalAxis.inputValue, 0.0f);
  t.Frames(10);
  EXPECT_FLOAT_EQ(orbit->horizontalAxis.value, heading);
}

// No frame runs between a call and its check, so each effect has to be in place when the call
// returns.
TEST_F(CameraRigTest, HeadingShakeAndUpdateMode) {
  manager->CameraRotateTo(90);
  EXPECT_FLOAT_EQ(orbit->horizontalAxis.value, 90.0f);
  manager->Shake();
  EXPECT_EQ(t.Object("Shaker").GetComponent<ImpulseSource>()->ImpulsesSent(), 1);
  manager->ChangeCameraUpdateMode(3);
  EXPECT_EQ(static_cast<int>(t.Object("Brain").GetComponent<CameraBrain>()->updateMethod), 3);
}

// Watcher has SetFollow false and gets just the look target; Follower keeps the defaults and gets
// both. The target is the Model child, not the player's root node.
TEST_F(CameraRigTest, TargetSetPlayerBindsThePlayersModelAndOnlyWhatItIsAskedTo) {
  Transform* model = &t.Object("Player/Model").Node();
  auto* watcher = t.Object("Watcher").GetComponent<VirtualCamera>();
  EXPECT_FALSE(watcher->follow);
  EXPECT_EQ(watcher->lookAt.Get(), model);
  auto* follower = t.Object("Follower").GetComponent<VirtualCamera>();
  EXPECT_EQ(follower->follow.Get(), model);
  EXPECT_EQ(follower->lookAt.Get(), model);
}

TEST_F(CameraRigTest, TheUpdateSwitchAndTheBlendReachTheBrain) {
  auto* brain = t.Object("Brain").GetComponent<CameraBrain>();
  // Starts from 0, so the 2 read afterwards must come from the switch, whose m_UpdateMethod is 2
  // in the scene.
  brain->SetUpdateMethod(0);
  t.Object("Smart Switch").GetComponent<camera::CameraUpdateChanger>()->ChangeCameraUpdateMode();
  EXPECT_EQ(static_cast<int>(brain->updateMethod), 2);
  BlendDefinition blend;
  blend.style = BlendStyle::HardOut;
  blend.duration = 0.75f;
  manager->BlendModeChange(blend);
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::HardOut);
  EXPECT_FLOAT_EQ(brain->defaultBlend.duration, 0.75f);
}

}  // namespace
