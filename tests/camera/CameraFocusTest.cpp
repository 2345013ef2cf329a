// Timed focus shots: the camera they bring live, the controls they take and
// give back, the moments of their event lists, overlapping runs and the
// manual end.
#include <gtest/gtest.h>

#include "camera/CameraFocus.h"
#include "character/ControllerInputManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "support/GamePlayFixture.h"
#include "ui/UIManager.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::GamePlayContent;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

const std::string kRig = R"(,
  { "name": "Brain", "components": [ { "type": "Camera" }, { "type": "CameraBrain" } ] },
  { "name": "Orbit", "components": [ { "type": "OrbitCamera", "fields": { "follow": "@/Player" } } ] },
  { "name": "Focus Cam", "position": [0, 3, 8], "components": [ { "type": "VirtualCamera", "fields": { "priority": 0 } } ] },
  { "name": "Shot", "components": [ { "type": "CameraFocus", "fields": { "VirtualCameraFocus": "@/Focus Cam#VirtualCamera" } } ] })";
const std::string kManager = R"(, { "type": "CameraManager", "fields": {
    "CameraBrain": "@/Brain#CameraBrain", "MainCamera": "@/Orbit#OrbitCamera" } })";

struct CameraFocusTest : ::testing::Test {
  TestEngine t{EngineOptions{.contentDir = GamePlayContent()}};
  camera::CameraFocus* focus = nullptr;
  VirtualCamera* cam = nullptr;
  CameraBrain* brain = nullptr;
  int started = 0;
  int ended = 0;

  void SetUp() override {
    t.Load(GamePlayScene(kRig, "[]", kManager));
    t.Frames(1);
    focus = t.Object("Shot").GetComponent<camera::CameraFocus>();
    cam = t.Object("Focus Cam").GetComponent<VirtualCamera>();
    brain = t.Object("Brain").GetComponent<CameraBrain>();
    focus->On_VirtualCameraFocus_Start.AddListener([this] { ++started; });
    focus->On_VirtualCameraFocus_End.AddListener([this] { ++ended; });
  }
  bool CanControl() { return t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl; }
  bool HudFocused() { return t.Object("Managers").GetComponent<ui::UIManager>()->isFocus; }
  bool CameraOn() { return t.Object("Focus Cam").ActiveSelf(); }
};

TEST_F(CameraFocusTest, TheFocusCameraStaysOutOfTheRigUntilAFocusBegins) {
  EXPECT_FALSE(CameraOn());
  EXPECT_NE(brain->LiveCamera(), cam);
}

// With the defaults: blend in over 2 s, start events the next frame, hold 5 s,
// end blend from 5.1 s, end events and controls back at that moment.
TEST_F(CameraFocusTest, ADefaultFocusRunsItsStepsAtTheirMoments) {
  BlendDefinition end;
  end.style = BlendStyle::Linear;
  end.duration = 1.5f;
  focus->BlendModeEnd = end;
  focus->Focus();
  EXPECT_FALSE(CameraOn());  // even a wait of 0 s ends in the next frame
  t.Frames(1);
  EXPECT_TRUE(CameraOn());
  EXPECT_EQ(cam->priority, 11);
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::EaseInOut);
  EXPECT_FLOAT_EQ(brain->defaultBlend.duration, 2.0f);
  EXPECT_FALSE(CanControl());
  EXPECT_TRUE(HudFocused());
  EXPECT_EQ(started, 0);
  t.Frames(1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(brain->LiveCamera(), cam);
  EXPECT_TRUE(brain->IsBlending());
  t.Seconds(4.9);  // 4.9 s after the start event
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::EaseInOut);
  t.Seconds(0.15);  // the hold is over: the end blend is set, the camera still live
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::Linear);
  EXPECT_TRUE(CameraOn());
  EXPECT_EQ(ended, 0);
  t.Seconds(0.1);
  EXPECT_FALSE(CameraOn());
  EXPECT_EQ(cam->priority, 0);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(CanControl());
  EXPECT_FALSE(HudFocused());
  EXPECT_NE(brain->LiveCamera(), cam);
  t.Seconds(10);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);
}

TEST_F(CameraFocusTest, StartEventsLaterThanTheBlendFireWithTheCameraFullyArrived) {
  focus->StartEventDelay = 3;
  bool arrived = false;
  focus->On_VirtualCameraFocus_Start.AddListener([&] { arrived = brain->LiveCamera() == cam && !brain->IsBlending(); });
  focus->Focus();
  t.Seconds(2.9);
  EXPECT_EQ(started, 0);
  t.Seconds(0.2);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(arrived);
}

// Two runs on one component interleave: the first one's end switches the
// camera off and gives control back while the second still holds; the
// second ends on its own time and fires its own end events.
TEST_F(CameraFocusTest, OverlappingRunsInterleaveAndTheLastWriterWins) {
  focus->FocusTimer = 2;
  focus->Focus();
  t.Seconds(1);
  focus->Focus();
  t.Seconds(1.2);  // 2.2 s: the first run is over
  EXPECT_EQ(started, 2);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(CameraOn());
  EXPECT_TRUE(CanControl());
  t.Seconds(1);  // 3.2 s: so is the second
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(CameraOn());
  EXPECT_TRUE(CanControl());
}

TEST_F(CameraFocusTest, AManualEndDuringTheStartWaitIsUndoneWhenTheWaitEnds) {
  focus->StartDelay = 2;
  focus->DisableAtEnd = false;
  focus->Focus();
  t.Seconds(0.5);
  focus->FocusEnd();
  EXPECT_FALSE(CameraOn());
  t.Frames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(CanControl());
  EXPECT_TRUE(t.Object("Shot").ActiveSelf());
  t.Seconds(1.6);  // the focus run's wait is over: the camera is on again
  EXPECT_TRUE(CameraOn());
  EXPECT_EQ(cam->priority, 11);
  EXPECT_FALSE(CanControl());
}

TEST_F(CameraFocusTest, AManualEndThatDisablesItsNodeStopsAWaitingRun) {
  focus->StartDelay = 2;
  focus->Focus();
  t.Seconds(0.5);
  focus->FocusEnd();
  t.Frames(1);
  EXPECT_FALSE(t.Object("Shot").ActiveSelf());
  EXPECT_EQ(ended, 1);
  t.Seconds(3);
  EXPECT_FALSE(CameraOn());
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(CanControl());
}

TEST_F(CameraFocusTest, EndManuallyHoldsTheShotUntilFocusEnd) {
  focus->EndManually = true;
  focus->FocusTimer = 1;
  focus->Focus();
  t.Seconds(20);
  EXPECT_TRUE(CameraOn());
  EXPECT_EQ(brain->LiveCamera(), cam);
  EXPECT_FALSE(CanControl());
  EXPECT_EQ(ended, 0);
  focus->FocusEnd();
  t.Frames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_NE(brain->LiveCamera(), cam);
  EXPECT_TRUE(CanControl());
}

struct ControlsCase {
  bool off, on;
  bool controlDuring, controlAfter;
};

TEST_F(CameraFocusTest, OffAndOnControlsDecideWhatThePlayerKeeps) {
  for (const ControlsCase c : {ControlsCase{false, true, true, true}, ControlsCase{true, false, false, false},
                               ControlsCase{false, false, true, false}}) {
    SCOPED_TRACE(testing::Message() << "OffControls " << c.off << ", OnControls " << c.on);
    focus->OffControls = c.off;
    focus->OnControls = c.on;
    focus->FocusTimer = 1;
    focus->Focus();
    t.Frames(2);
    EXPECT_EQ(CanControl(), c.controlDuring);
    EXPECT_EQ(HudFocused(), !c.controlDuring);
    t.Seconds(1.2);
    EXPECT_FALSE(CameraOn());
    EXPECT_EQ(CanControl(), c.controlAfter);
    EXPECT_EQ(HudFocused(), !c.controlAfter);
    t.Object("Managers").GetComponent<ui::UIManager>()->Focus(false);
  }
}

TEST_F(CameraFocusTest, FollowAndLookAtThePlayerBindTheHubsPlayerNode) {
  focus->FollowPlayer = true;
  focus->Focus();
  t.Frames(1);
  EXPECT_EQ(cam->follow.Get(), &t.Object("Player").Node());
  EXPECT_FALSE(cam->lookAt);
  focus->LookAtPlayer = true;
  focus->Focus();
  t.Frames(1);
  EXPECT_EQ(cam->lookAt.Get(), &t.Object("Player").Node());
}

}  // namespace
