// Cutscene mode: a director started through its controller binds the player
// and the camera, the timeline's switch of the events node enters and leaves
// cutscene mode, the characters are handed to the timeline and back, and
// skipping jumps to the end while the last frames still play.
#include <gtest/gtest.h>

#include "character/CharacterController.h"
#include "character/ControllerInputManager.h"
#include "cutscenes/TimelineController.h"
#include "cutscenes/TimelineEvents.h"
#include "cutscenes/TimelineHandler.h"
#include "cutscenes/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ControllerLoader.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ik/GrounderFullBodyBiped.h"
#include "platform/ik/LookAtIK.h"
#include "platform/timeline/Director.h"
#include "platform/ui/Button.h"
#include "support/GamePlayFixture.h"
#include "ui/UIManager.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::GamePlayContent;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

// A fragment of a JSON list, opening with a comma because it is joined on after the scene's own
// objects. "Events" and "Cameras" start inactive: the timeline's activation track switches
// "Events" on, and that change is what starts cutscene mode. The director binds just the "Events"
// track here; "Walk" is bound in SetUp, while "Player" and "Camera" are left for the controller to
// bind.
const std::string kObjects = R"(,
  { "name": "Brain", "components": [ { "type": "Camera" }, { "type": "CameraBrain" } ] },
  { "name": "Orbit", "components": [ { "type": "OrbitCamera", "fields": { "follow": "@/Player" } } ] },
  { "name": "Skip Cutscene", "components": [ { "type": "Button" } ] },
  { "name": "Friend", "position": [3, 0, 0], "components": [ { "type": "Animator" },
      { "type": "TimelineHandler", "fields": { "m_Character": "@/Friend/Model#Animator" } } ],
    "children": [ { "name": "Model", "components": [ { "type": "Animator" }, { "type": "GrounderFullBodyBiped" },
        { "type": "LookAtIK" } ] } ] },
  { "name": "Cutscene", "components": [
      { "type": "Director", "fields": { "bindings": [ { "track": "Events", "object": "@/Cutscene/Events" } ],
          "signals": [ { "signal": "Half", "events": [] } ] } },
      { "type": "TimelineController", "fields": { "playableDirector": "@/Cutscene#Director" } } ],
    "children": [
      { "name": "Events", "active": false, "components": [ { "type": "TimelineEvents", "fields": {
          "SkipAble": true, "Cameras": "@/Cutscene/Cameras", "OtherCharacters": [ "@/Friend#TimelineHandler" ],
          "BlendModeEnd": { "style": "Linear", "duration": 0.5 } } } ] },
      { "name": "Cameras", "active": false, "children": [
          { "name": "Wide", "components": [ { "type": "VirtualCamera", "fields": {
              "priority": 0, "follow": "@/Player/Model", "followSpace": "World", "followOffset": [0, 2, -5] } } ] } ] } ] })";
// Joined on to the managers' components in the same way. The TimelineManager is given its skip
// button but no player, so it has to find the player's handler itself.
const std::string kManagers = R"(,
  { "type": "CameraManager", "fields": { "CameraBrain": "@/Brain#CameraBrain", "MainCamera": "@/Orbit#OrbitCamera" } },
  { "type": "TimelineManager", "fields": { "SkipButton": "@/Skip Cutscene#Button" } })";

// Events switched on for 3.95 s of 4; the player's model walked 4 m forward
// over 3 s while it waves; the camera on the wide shot to the very end (past
// the switch that stops the director); a signal at 2 s.
const char* kTimeline = R"({ "duration": 4, "wrap": "hold", "tracks": [
  { "name": "Events", "type": "activation", "clips": [ { "start": 0, "duration": 3.95 } ] },
  { "name": "Walk", "type": "transform", "relative": true, "clips": [ { "start": 0, "duration": 4, "keys": [
      { "time": 0, "position": [0, 0, 0] }, { "time": 3, "position": [0, 0, 4] } ] } ] },
  { "name": "Player", "type": "animation", "clips": [ { "start": 0, "duration": 3, "state": "Wave" } ] },
  { "name": "Camera", "type": "camera", "clips": [ { "start": 0, "duration": 4, "camera": "Cutscene/Cameras/Wide" } ] },
  { "name": "Cues", "type": "signal", "signals": [ { "time": 2, "signal": "Half" } ] } ] })";

// Sets up a scene with one cutscene, a player and a second character, then lets tests start it
// through the controller. Tests read the characters through the helpers below, which keep working
// while the models are detached from their roots.
struct CutsceneTest : ::testing::Test {
  TestEngine t{EngineOptions{.contentDir = GamePlayContent()}};
  Director* director = nullptr;
  cutscenes::TimelineManager* manager = nullptr;
  CameraBrain* brain = nullptr;
  // Kept so tests can compare by pointer which animator holds this very controller at a given
  // moment.
  std::shared_ptr<const AnimatorController> humanoid;
  // Counters rather than flags, so that an event fired twice is noticed too.
  int started = 0, ended = 0, halves = 0;

  void SetUp() override {
    t.Load(GamePlayScene(kObjects, "[]", kManagers));
    std::string error;
    humanoid = LoadAnimatorControllerFile(std::string(ZUMBREL_CONTENT_DIR) + "/animators/humanoid.json",
                                          testing_support::FullRegistry(), error);
    ASSERT_TRUE(humanoid) << error;
    // The roots get the controller and the models get none. A cutscene lends it to the model and
    // gives it back at the end.
    for (const char* root : {"Player", "Friend"}) t.Object(root).GetComponent<Animator>()->SetController(humanoid);
    // The friend's model already has this component from the scene text. With one on each, a test
    // can show that just the player's is switched off.
    t.Object("Player/Model").AddComponent<LookAtIK>();
    // This scene has no ground: the player's locomotion would let his body fall.
    t.Object("Player").GetComponent<character::CharacterController>()->SetEnabled(false);
    director = t.Object("Cutscene").GetComponent<Director>();
    // An unreadable timeline leaves the director without an asset; the check after it then stops
    // the setup and prints the reader's message.
    director->SetAsset(ReadTimeline(kTimeline, "timelines/Test.json", error));
    ASSERT_TRUE(director->Asset()) << error;
    // Bound by hand because the controller rebinds the "Player" and "Camera" tracks and leaves
    // this one alone.
    director->SetBinding("Walk", &t.Object("Player/Model"));
    auto* events = t.Object("Cutscene/Events").GetComponent<cutscenes::TimelineEvents>();
    events->OnTimelineStart.AddListener([this] { ++started; });
    events->OnTimelineEnd.AddListener([this] { ++ended; });
    // Entry 0 is the "Half" signal, which the scene declares with an empty event list.
    director->signals[0].events.AddListener([this] { ++halves; });
    t.Frames(1);
    manager = cutscenes::TimelineManager::Instance().Get();
    brain = t.Object("Brain").GetComponent<CameraBrain>();
  }
  // Goes through the controller and not straight to the director, because the controller is what
  // binds the player and the camera.
  void Play() { t.Object("Cutscene").GetComponent<cutscenes::TimelineController>()->Play(); }
  bool CanControl() { return t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl; }
  Animator* RootAnimator(const char* root) { return t.Object(root).GetComponent<Animator>(); }
  // The model by its handler, since a lifted model is not under its root.
  Animator* Model(const char* root) { return t.Object(root).GetComponent<cutscenes::TimelineHandler>()->m_Character.Get(); }
  Transform& ModelNode(const char* root) { return Model(root)->Node(); }
};

TEST_F(CutsceneTest, InitFindsThePlayersHandlerAndHidesTheSkipButton) {
  ASSERT_NE(manager, nullptr);
  // The scene text never sets this field, so a match means the manager looked the handler up.
  EXPECT_EQ(manager->Player.Get(), t.Object("Player").GetComponent<cutscenes::TimelineHandler>());
  EXPECT_FALSE(t.Object("Skip Cutscene").ActiveSelf());
  EXPECT_FALSE(manager->IsTimelinePlaying);
}

TEST_F(CutsceneTest, PlayingBindsThePlayerAndTheCameraAndEntersCutsceneMode) {
  Play();
  // Checked before a frame has run: the bindings must be in place when Play returns, so that the
  // first evaluated frame already drives the right objects.
  EXPECT_EQ(director->GetBinding("Player"), Model("Player"));
  EXPECT_EQ(director->GetBinding("Camera"), brain);
  EXPECT_EQ(director->GetBinding("Walk"), &t.Object("Player/Model"));  // other tracks keep their bindings
  EXPECT_EQ(manager->playableDirector.Get(), director);
  // Cutscene mode begins when the timeline switches the events node on, which needs an evaluated
  // frame, so the mode is checked from here on.
  t.Frames(1);
  EXPECT_TRUE(manager->IsTimelinePlaying);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(t.Object("Cutscene/Cameras").ActiveSelf());
  EXPECT_TRUE(t.Object("Skip Cutscene").ActiveSelf());
  EXPECT_FALSE(CanControl());
  EXPECT_TRUE(t.Object("Managers").GetComponent<ui::UIManager>()->isFocus);
  EXPECT_EQ(static_cast<int>(brain->updateMethod), 2);
  // The characters are the timeline's: root animators stopped, models lifted out, foot and look-at IK off.
  for (const char* root : {"Player", "Friend"}) {
    SCOPED_TRACE(root);
    // The controller has moved: the root has none and the model holds the same pointer. That way
    // one animator at a time plays the character.
    EXPECT_FALSE(RootAnimator(root)->Controller());
    EXPECT_EQ(Model(root)->Controller(), humanoid);
    EXPECT_EQ(ModelNode(root).Parent(), nullptr);
  }
  EXPECT_FALSE(Model("Friend")->GetComponent<GrounderFullBodyBiped>()->Enabled());
  EXPECT_FALSE(Model("Player")->GetComponent<LookAtIK>()->Enabled());
  EXPECT_TRUE(Model("Friend")->GetComponent<LookAtIK>()->Enabled());  // only the player's looks away
  // The "Player" track now drives the model's animator, so the clip's state shows up there and not
  // on the root.
  EXPECT_EQ(Model("Player")->GetCurrentStateName(), "Wave");
}

// One frame: the timeline places the model, the animator plays its state,
// the handler puts the root on the model, and the camera rig films where the
// model stands now, not where it stood a frame ago.
TEST_F(CutsceneTest, ThePlacementOfAFrameIsWhatTheAnimatorTheRootAndTheCameraSeeInThatFrame) {
  Play();
  // The walk covers 4 m in 3 s, so at 1.5 s the model is near z = 2. The tolerance of 0.05 m is
  // about 0.04 s of walking, which allows for the frame the time lands on.
  t.Seconds(1.5);
  const Vec3 model = ModelNode("Player").Position();
  EXPECT_NEAR(model.z, 2.0f, 0.05f);
  // Compared exactly: the root takes the position the model has in this same frame, and a root one
  // frame behind a walking model would differ.
  EXPECT_EQ(t.Object("Player").Node().Position(), model);
  EXPECT_EQ(brain->LiveCamera(), t.Object("Cutscene/Cameras/Wide").GetComponent<VirtualCamera>());
  // The wide camera follows in world space with an offset of (0, 2, -5), so a model at z = 2 puts
  // it at z = -3. At 4/3 m per second, 0.001 m is under a millisecond of walking, so a camera one
  // frame late fails.
  EXPECT_NEAR(brain->Output().position.z, model.z - 5, 1e-3f);
  EXPECT_NEAR(brain->Output().position.y, model.y + 2, 1e-3f);
}

TEST_F(CutsceneTest, TheEndOfTheEventsClipEndsCutsceneModeAndHandsTheCharactersBack) {
  Play();
  // Stops on the very frame that fires the end event, so the checks see the state at that moment.
  // The limit of 300 keeps a cutscene that never ends from hanging the test.
  for (int frame = 0; frame < 300 && ended == 0; ++frame) t.Frames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(halves, 1);
  EXPECT_FALSE(manager->IsTimelinePlaying);
  EXPECT_FALSE(t.Object("Cutscene").ActiveSelf());
  // The events clip ends at 3.95 s of a 4 s timeline that holds at its end, so it is the end of
  // cutscene mode that stops the director, not the timeline running out.
  EXPECT_EQ(director->State(), DirectorState::Stopped);
  EXPECT_FALSE(t.Object("Cutscene/Cameras").ActiveSelf());
  EXPECT_FALSE(t.Object("Skip Cutscene").ActiveSelf());
  EXPECT_TRUE(CanControl());
  EXPECT_FALSE(brain->HasOverride());
  EXPECT_EQ(static_cast<int>(brain->updateMethod), 0);
  // Linear over 0.5 s is the BlendModeEnd given to the events node in the scene text, now applied
  // to the brain.
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::Linear);
  EXPECT_FLOAT_EQ(brain->defaultBlend.duration, 0.5f);
  for (const char* root : {"Player", "Friend"}) {
    SCOPED_TRACE(root);
    EXPECT_EQ(RootAnimator(root)->Controller(), humanoid);
    EXPECT_FALSE(Model(root)->Controller());
    EXPECT_EQ(ModelNode(root).Parent(), &t.Object(root).Node());
  }
  EXPECT_TRUE(Model("Friend")->GetComponent<GrounderFullBodyBiped>()->Enabled());
  EXPECT_TRUE(Model("Player")->GetComponent<LookAtIK>()->Enabled());
  // The player stands where the timeline left his model, the model back at his root.
  EXPECT_NEAR(t.Object("Player").Node().Position().z, 4.0f, 1e-4f);
  // The walked distance has passed to the root. A model that kept it as a local offset as well
  // would stand 4 m ahead of its root.
  EXPECT_EQ(ModelNode("Player").LocalPosition(), Vec3(0));
}

TEST_F(CutsceneTest, SkippingMidCutsceneFiresWhatWasJumpedAndHandsTheCharactersBack) {
  Play();
  t.Seconds(1);
  // The signal sits at 2 s, so one second in it cannot have fired by normal play.
  EXPECT_EQ(halves, 0);
  t.Object("Skip Cutscene").GetComponent<Button>()->Click();
  // Skipping goes to 0.1 s before the 4 s end. That is still inside the events clip, which ends at
  // 3.95 s, so cutscene mode is left by the same route as in normal play.
  EXPECT_NEAR(director->Time(), 3.9, 1e-9);
  EXPECT_EQ(ended, 0);  // the last 0.1 s still plays
  t.Frames(1);
  // The jump from 1 s to 3.9 s passes the signal at 2 s, which is fired on the next evaluated
  // frame rather than lost.
  EXPECT_EQ(halves, 1);
  t.Frames(5);
  EXPECT_EQ(ended, 1);
  // Still one: the signal that was jumped over must not fire again in the remaining frames.
  EXPECT_EQ(halves, 1);
  EXPECT_FALSE(manager->IsTimelinePlaying);
  EXPECT_TRUE(CanControl());
  EXPECT_FALSE(brain->HasOverride());
  for (const char* root : {"Player", "Friend"}) {
    SCOPED_TRACE(root);
    EXPECT_EQ(RootAnimator(root)->Controller(), humanoid);
    EXPECT_EQ(ModelNode(root).Parent(), &t.Object(root).Node());
  }
  // Just one second was played, but 3.9 s lies past the last walk key at 3 s, so the player still
  // ends up the full 4 m on.
  EXPECT_NEAR(t.Object("Player").Node().Position().z, 4.0f, 0.01f);
}

TEST_F(CutsceneTest, PlayingTwoCutscenesLeavesOneSkipHandler) {
  for (int i = 0; i < 2; ++i) {
    Play();
    // Longer than the 4 s timeline, so the first run has ended and deactivated the cutscene object
    // before the second Play.
    t.Seconds(4.5);
  }
  EXPECT_EQ(ended, 2);
  // If every start added a listener and none were removed, two runs would leave two and a single
  // click would skip twice.
  EXPECT_EQ(t.Object("Skip Cutscene").GetComponent<Button>()->onClick.ListenerCount(), 1u);
}

TEST_F(CutsceneTest, WithoutSetPlayerOrMatchingTracksNothingIsRebound) {
  auto* controller = t.Object("Cutscene").GetComponent<cutscenes::TimelineController>();
  controller->SetPlayer = false;
  controller->Play();
  // Neither track is bound in the scene text, so null means that Play left them alone.
  EXPECT_EQ(director->GetBinding("Player"), nullptr);
  EXPECT_EQ(director->GetBinding("Camera"), nullptr);
  director->Stop();
  std::string error;
  director->SetAsset(ReadTimeline(R"({ "duration": 1, "tracks": [
      { "name": "player", "type": "animation", "clips": [ { "start": 0, "duration": 1, "state": "Wave" } ] } ] })",
                                  "timelines/Other.json", error));
  controller->SetPlayer = true;
  // Called directly, so the binding step is tested against the new asset without starting it.
  controller->PlayerSet();
  EXPECT_EQ(director->GetBinding("player"), nullptr);  // names match exactly
}

TEST_F(CutsceneTest, AModelWithoutAParentIsPutBackUnderItsRootWhenACutsceneStarts) {
  // The reference is taken once and stays valid while the model changes parent.
  Transform& model = ModelNode("Friend");
  model.SetParent(nullptr, true);
  Play();
  t.Frames(1);
  // A start normally lifts the model out to have no parent. Starting from no parent, the result is
  // the reverse, so a model left detached finds its way back.
  EXPECT_EQ(model.Parent(), &t.Object("Friend").Node());
}

TEST_F(CutsceneTest, AModelAnimatorWithItsOwnControllerKeepsIt) {
  std::string error;
  // Loading the same file again gives a separate object with equal content, so comparing pointers
  // tells the model's own controller from the one its root would lend.
  auto own = LoadAnimatorControllerFile(std::string(ZUMBREL_CONTENT_DIR) + "/animators/humanoid.json",
                                        testing_support::FullRegistry(), error);
  ASSERT_TRUE(own) << error;
  Model("Friend")->SetController(own);
  Play();
  t.Frames(1);
  EXPECT_EQ(Model("Friend")->Controller(), own);
  EXPECT_EQ(Model("Player")->Controller(), humanoid);
  t.Seconds(4.5);
  // The end takes back just what was lent: the friend's model keeps its own controller, while the
  // player's model is left with none.
  EXPECT_EQ(Model("Friend")->Controller(), own);
  EXPECT_FALSE(Model("Player")->Controller());
}

}  // namespace
