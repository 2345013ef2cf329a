// Humanoid actions and IK: the action state and its "Action" bool, placement
// at a mark (snap and glide) through the hub's per-frame list, the IK set's
// hand weights and posers, and the look-at weight that turns the player's
// head toward the camera.
#include <gtest/gtest.h>

#include <fstream>

#include "character/ActionTrigger.h"
#include "character/CharacterController.h"
#include "character/ControllerInputManager.h"
#include "character/HumanoidBehavior.h"
#include "character/LookAtIKHandler.h"
#include "character/StateIK.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/ik/FullBodyBipedIK.h"
#include "platform/ik/HandPoser.h"
#include "platform/ik/LookAtIK.h"
#include "platform/physics/Rigidbody.h"
#include "support/GamePlayFixture.h"
#include "triggers/TransformPositionLerp.h"

using namespace platform;
using character::ActionTrigger;
using character::HumanoidBehavior;
using character::StateIK;
using testing_support::GamePlayScene;
using testing_support::TestEngine;

namespace {

// A guard with the shipped humanoid animator, idling by default; a mark 3
// units to his right turned to face -x; actions and an IK set on props.
const std::string kStage = R"(,
  { "name": "Guard", "position": [0, 0, 0], "components": [
      { "type": "Animator", "fields": { "controller": "humanoid" } },
      { "type": "HumanoidBehavior", "fields": { "CharacterName": "Guard", "DefaultAction": "@/Actions/Idle#ActionTrigger" } } ],
    "children": [ { "name": "Model", "components": [ { "type": "FullBodyBipedIK", "fields": {
        "leftHandEffector": { "rotationWeight": 0.3 }, "rightHandEffector": { "rotationWeight": 0.3 } } },
      { "type": "HandPoser", "fields": { "weight": 1 } } ] } ] },
  { "name": "Mark", "position": [3, 0, 0], "rotation": [0, -90, 0] },
  { "name": "Prop", "position": [0, 1, 0.4], "children": [
      { "name": "Left Grip", "position": [-0.2, 0, 0] }, { "name": "Right Grip", "position": [0.2, 0, 0] },
      { "name": "Grip Pose" } ] },
  { "name": "Grab Events", "components": [ { "type": "AnimationEventTriggers", "fields": { "AnimationCallBacks": [
      { "EventCallBack": "Grab", "OnEventCallBack": [ { "target": "@/Log#DemoTimer", "call": "Say", "arg": "grabbed" } ] } ] } } ] },
  { "name": "Hands", "components": [ { "type": "TransformPositionLerp", "fields": { "m_Animator": "@/Guard#Animator" } },
      { "type": "StateIK", "fields": {
      "Body": "@/Guard/Model#FullBodyBipedIK", "LeftHand": "@/Prop/Left Grip", "RightHand": "@/Prop/Right Grip",
      "RightHandPoser": "@/Guard/Model#HandPoser", "RightHandPoseTransfrom": "@/Prop/Grip Pose" } } ] },
  { "name": "Auto Hands", "active": false, "components": [ { "type": "StateIK", "fields": {
      "Manual": false, "Body": "@/Guard/Model#FullBodyBipedIK", "LeftHand": "@/Prop/Left Grip" } } ] },
  { "name": "Log", "components": [ { "type": "DemoTimer", "fields": { "Interval": 1000 } } ] },
  { "name": "Actions", "children": [
      { "name": "Idle", "components": [ { "type": "ActionTrigger", "fields": {
          "Behavior": "@/Guard#HumanoidBehavior", "ActionToPerform": "Idle Action" } } ] },
      { "name": "Nothing", "components": [ { "type": "ActionTrigger", "fields": { "Behavior": "@/Guard#HumanoidBehavior" } } ] },
      { "name": "Wave", "components": [ { "type": "ActionTrigger", "fields": {
          "Behavior": "@/Guard#HumanoidBehavior", "ActionToPerform": "Wave", "Ik": "@/Hands#StateIK",
          "AnimationEvents": "@/Grab Events#AnimationEventTriggers",
          "OnActionStart": [ { "target": "@/Log#DemoTimer", "call": "Say", "arg": "wave starts" } ],
          "OnActionStop": [ { "target": "@/Log#DemoTimer", "call": "Say", "arg": "wave stops" } ] } } ] },
      { "name": "Snap", "components": [ { "type": "ActionTrigger", "fields": {
          "Behavior": "@/Guard#HumanoidBehavior", "ActionToPerform": "Talk", "TeleportPosition": "@/Mark" } } ] },
      { "name": "Glide", "components": [ { "type": "ActionTrigger", "fields": {
          "Behavior": "@/Guard#HumanoidBehavior", "ActionToPerform": "Talk", "TeleportPosition": "@/Mark", "Lerp": true } } ] },
      { "name": "Player Sits", "components": [ { "type": "ActionTrigger", "fields": { "IsPlayer": true, "ActionToPerform": "Sit" } } ] },
      { "name": "Player Hands", "components": [ { "type": "StateIK", "fields": { "IsPlayer": true, "LeftHand": "@/Prop/Left Grip" } } ] } ] })";

// Each test starts from the same point: the stage is loaded and one frame has run, so the guard
// has already entered his idle action. The three pointers refer to components inside the scene
// held by t, which owns them. They are set in SetUp, and tests use them without a null check.
struct HumanoidActionsTest : ::testing::Test {
  TestEngine t;
  HumanoidBehavior* guard = nullptr;
  Animator* animator = nullptr;
  FullBodyBipedIK* body = nullptr;
  void SetUp() override {
    t.Load(GamePlayScene(kStage));
    // The default action starts during this frame, not during loading. Without it, a test would
    // find no current trigger and the "Action" bool still down.
    t.Frames(1);
    guard = t.Object("Guard").GetComponent<HumanoidBehavior>();
    animator = t.Object("Guard").GetComponent<Animator>();
    body = t.Object("Guard/Model").GetComponent<FullBodyBipedIK>();
  }
  // The result is dereferenced unchecked, so the name must be a child of "Actions" that carries an
  // ActionTrigger. "Player Hands" sits there too but has only a StateIK, so tests fetch it through
  // t.Object instead.
  ActionTrigger& Action(const std::string& name) { return *t.Object("Actions/" + name).GetComponent<ActionTrigger>(); }
  // Other components may sit on the same list, so tests compare this with a count taken beforehand
  // instead of expecting a fixed number.
  std::size_t Ticks() { return core::GameManager::_Instance->m_TickUpdate.Size(); }
  // The state the base layer is in or fading to.
  std::string_view Target() const {
    // During a fade the current state is still the one being left, so the next state is the one
    // that shows where the animator is heading.
    return animator->IsInTransition(0) ? animator->GetNextStateInfo(0).name : animator->GetCurrentStateName(0);
  }
};

TEST_F(HumanoidActionsTest, StartUpEntersTheDefaultActionAndStopReturnsToNone) {
  EXPECT_EQ(guard->ActionPerforming, "Idle Action");
  EXPECT_EQ(guard->CurrentTrigger.Get(), &Action("Idle"));
  EXPECT_TRUE(animator->GetBool("Action"));
  // Twelve frames at 60 per second give 0.2 s, enough for the fade into the idle state to finish,
  // so the current state can be checked instead of Target().
  t.Frames(12);
  EXPECT_EQ(animator->GetCurrentStateName(0), "Idle Action");
  EXPECT_TRUE(animator->GetBool("Interacting"));  // the action state freezes locomotion

  Action("Idle").StopAction();
  EXPECT_FALSE(animator->GetBool("Action"));
  // StopAction drops the bool at once, but the animator acts on it only when it next updates, so
  // the fade to "None" needs a frame to begin.
  t.Frames(1);
  EXPECT_EQ(Target(), "None");
  // "None" is only a stop on the way: within the second the animator has moved on to "Locomotion"
  // and the freeze is lifted.
  t.Seconds(1);
  EXPECT_EQ(animator->GetCurrentStateName(0), "Locomotion");
  EXPECT_FALSE(animator->GetBool("Interacting"));
}

TEST_F(HumanoidActionsTest, AnActionLeftAtNoneFadesToNoneWithActionRaised) {
  // This trigger leaves ActionToPerform unset in the stage, so what reaches the guard is the
  // field's default, "None". Starting it still counts as an action, which is why the bool stays up
  // while the target state is "None".
  Action("Nothing").SetAction();
  EXPECT_EQ(guard->ActionPerforming, "None");
  EXPECT_TRUE(animator->GetBool("Action"));
  t.Frames(1);
  EXPECT_EQ(Target(), "None");
}

TEST_F(HumanoidActionsTest, StartAndStopFireTheirEventsAndSwitchTheIkSet) {
  // The event, the hand weights, the targets and the poser are all checked before another frame
  // runs, because SetAction applies them within the call. Only the animator's change of state has
  // to wait for the next frame.
  Action("Wave").SetAction();
  EXPECT_TRUE(t.log().Contains("wave starts"));
  EXPECT_EQ(body->leftHandEffector.positionWeight, 1.0f);
  EXPECT_EQ(body->rightHandEffector.positionWeight, 1.0f);
  EXPECT_EQ(body->leftHandEffector.target.Get(), &t.Object("Prop/Left Grip").Node());
  EXPECT_EQ(body->rightHandEffector.target.Get(), &t.Object("Prop/Right Grip").Node());
  auto* poser = t.Object("Guard/Model").GetComponent<HandPoser>();
  EXPECT_EQ(poser->poseRoot.Get(), &t.Object("Prop/Grip Pose").Node());
  EXPECT_TRUE(poser->Enabled());
  t.Frames(1);
  EXPECT_EQ(Target(), "Wave");

  Action("Wave").StopAction();
  EXPECT_TRUE(t.log().Contains("wave stops"));
  EXPECT_EQ(body->leftHandEffector.positionWeight, 0.0f);
  // The targets stay assigned when the set goes off; only weights and posers change.
  EXPECT_EQ(body->leftHandEffector.target.Get(), &t.Object("Prop/Left Grip").Node());
  EXPECT_FALSE(poser->poseRoot);
  EXPECT_FALSE(poser->Enabled());
}

TEST_F(HumanoidActionsTest, RotationWeightsAreNeverTouchedWithoutEffectRotation) {
  StateIK& ik = *t.Object("Hands").GetComponent<StateIK>();
  // The stage sets both rotation weights to 0.3, which is neither the on value 1 nor the off value
  // 0, so a write in either direction would show. The sequence covers switching on, off and on
  // again, and ends with the position weights at 1.
  for (bool status : {true, false, true}) {
    ik.SetIk(status);
    EXPECT_EQ(body->leftHandEffector.rotationWeight, 0.3f) << status;
    EXPECT_EQ(body->rightHandEffector.rotationWeight, 0.3f) << status;
  }
  ik.EffectRotation = true;
  // With position switched off here, the 1 left by the loop's last pass must survive the later
  // SetIk(false), while the rotation weight goes from 0.3 to 1 and then to 0.
  ik.EffectPostion = false;
  ik.SetIk(true);
  EXPECT_EQ(body->leftHandEffector.rotationWeight, 1.0f);
  ik.SetIk(false);
  EXPECT_EQ(body->leftHandEffector.rotationWeight, 0.0f);
  EXPECT_EQ(body->leftHandEffector.positionWeight, 1.0f);  // position no longer driven
}

TEST_F(HumanoidActionsTest, AnIkSetThatIsNotManualFollowsItsEnabledSwitch) {
  // The node is inactive in the stage so that this set does not pin the left hand during SetUp.
  // Its Manual field is false, so no SetIk call is needed: activating the node or enabling the
  // component turns the weights on, and the reverse turns them off.
  GameObject& autoHands = t.Object("Auto Hands");
  autoHands.SetActive(true);
  EXPECT_EQ(body->leftHandEffector.positionWeight, 1.0f);
  EXPECT_EQ(body->rightHandEffector.positionWeight, 0.0f);  // not one of its hands
  autoHands.GetComponent<StateIK>()->SetEnabled(false);
  EXPECT_EQ(body->leftHandEffector.positionWeight, 0.0f);
  autoHands.GetComponent<StateIK>()->SetEnabled(true);
  EXPECT_EQ(body->leftHandEffector.positionWeight, 1.0f);
  autoHands.SetActive(false);
  EXPECT_EQ(body->leftHandEffector.positionWeight, 0.0f);
}

TEST_F(HumanoidActionsTest, ResetPutsTheIkNodeBackWhereItWasCreated) {
  StateIK& ik = *t.Object("Hands").GetComponent<StateIK>();
  ik.SetIk(true);
  // "Hands" has no position or rotation in the stage, so it was created at the origin, unrotated.
  // Moving and turning it here gives Reset something to undo, and Reset must also switch the hands
  // off.
  t.Object("Hands").Node().SetPositionAndRotation(Vec3(5, 1, 2), Euler(0, 45, 0));
  ik.Reset();
  EXPECT_EQ(body->leftHandEffector.positionWeight, 0.0f);
  EXPECT_LT(Distance(t.Object("Hands").Node().Position(), Vec3(0)), 1e-5f);
  EXPECT_LT(Angle(t.Object("Hands").Node().Rotation(), Identity()), 1e-3f);
}

TEST_F(HumanoidActionsTest, ASnapPlacementIsRepeatedEveryFrameForHalfASecond) {
  Transform& node = t.Object("Guard").Node();
  const std::size_t before = Ticks();
  Action("Snap").SetAction();
  // The placement joins the hub's list inside SetAction, before any frame runs, and adds exactly
  // one entry.
  EXPECT_EQ(Ticks(), before + 1);
  t.Frames(1);
  EXPECT_LT(Distance(node.Position(), Vec3(3, 0, 0)), 1e-5f);  // on the mark in the first frame
  EXPECT_LT(Angle(node.Rotation(), Euler(0, -90, 0)), 1e-2f);
  // Pushed off the mark during the half second: put back the next frame.
  node.SetPosition(Vec3(0, 0, 5));
  t.Frames(1);
  EXPECT_LT(Distance(node.Position(), Vec3(3, 0, 0)), 1e-5f);
  // With the two frames already run this makes about 0.53 s, just past the half second, so the
  // placement has ended and removed its own entry from the list.
  t.Seconds(0.5);
  EXPECT_EQ(Ticks(), before);
  EXPECT_FALSE(Action("Snap").Placing());
  node.SetPosition(Vec3(0, 0, 5));
  t.Frames(2);
  EXPECT_LT(Distance(node.Position(), Vec3(0, 0, 5)), 1e-5f);  // left alone once placed
}

TEST_F(HumanoidActionsTest, AGlideApproachesTheMarkForTwoSeconds) {
  Transform& node = t.Object("Guard").Node();
  Action("Glide").SetAction();
  t.Frames(1);
  // One frame covers 1/60 x 2 = 1/30 of the 3 units, about 0.1, so roughly 2.9 should remain. The
  // bounds rule out both a snap to the mark and no movement at all.
  const float first = Distance(node.Position(), Vec3(3, 0, 0));
  EXPECT_GT(first, 2.8f);  // a small step: fraction dt x 2
  EXPECT_LT(first, 3.0f);
  t.Seconds(1);
  EXPECT_TRUE(Action("Glide").Placing());
  // The first frame, the full second and this wait add up to about 2.07 s, just past the two
  // seconds a glide lasts.
  t.Seconds(1.05);
  EXPECT_FALSE(Action("Glide").Placing());
  const Vec3 end = node.Position();
  // Covering 1/30 of the remaining way for 120 frames leaves about 0.05 of the 3 units, so a glide
  // ends close to the mark and not exactly on it. The bound allows 0.3.
  EXPECT_LT(Distance(end, Vec3(3, 0, 0)), 0.1f * 3);
  t.Frames(5);
  // Exact equality is intended: once the glide is over, nothing may move the guard even slightly.
  EXPECT_EQ(node.Position(), end);
}

TEST_F(HumanoidActionsTest, StartingAPlacementAgainRestartsItInsteadOfTickingItTwice) {
  const std::size_t before = Ticks();
  Action("Snap").SetAction();
  t.Seconds(0.3);
  // Restarting at 0.3 s must replace the running placement. A second entry on the list would make
  // the count before + 2 and place the guard twice per frame.
  Action("Snap").SetAction();  // e.g. the same line spoken again
  EXPECT_EQ(Ticks(), before + 1);
  // This is 0.7 s after the first start, when the original half second would be over, so Placing()
  // can be true only if the restart reset the clock. The further 0.15 s brings the restarted run
  // to 0.55 s and ends it.
  t.Seconds(0.4);
  EXPECT_TRUE(Action("Snap").Placing());  // 0.4 s into the restarted half second
  t.Seconds(0.15);
  EXPECT_FALSE(Action("Snap").Placing());
  EXPECT_EQ(Ticks(), before);
}

TEST_F(HumanoidActionsTest, ThePlayerIsFoundForPlayerActionsAndIkSets) {
  GameObject& player = t.Object("Player");
  // The behaviour and the body are added after the scene has started, and neither trigger nor IK
  // set names them. They must therefore be looked up when used; a lookup done once at start-up
  // would have found nothing.
  auto& behaviour = player.AddComponent<HumanoidBehavior>();
  auto& playerBody = t.Object("Player/Model").AddComponent<FullBodyBipedIK>();
  Action("Player Sits").SetAction();
  EXPECT_EQ(Action("Player Sits").Behavior.Get(), &behaviour);
  EXPECT_EQ(behaviour.ActionPerforming, "Sit");
  StateIK& hands = *t.Object("Actions/Player Hands").GetComponent<StateIK>();
  hands.SetIk(true);
  EXPECT_EQ(hands.Body.Get(), &playerBody);
  EXPECT_EQ(playerBody.leftHandEffector.positionWeight, 1.0f);
}

TEST_F(HumanoidActionsTest, AnActionWithNoHumanoidIsALoggedErrorAndStartsNothing) {
  // The player carries no HumanoidBehavior in this scene.
  Action("Player Sits").OnActionStart.AddListener([] { ADD_FAILURE() << "started"; });
  // The listener above fails the test if the start event fires, so the missing humanoid has to be
  // noticed before OnActionStart is raised.
  Action("Player Sits").SetAction();
  EXPECT_TRUE(t.log().Contains("ActionTrigger on Player Sits has no humanoid to act on", LogLevel::Error));
  Action("Player Sits").StopAction();
  EXPECT_TRUE(t.log().Contains("ActionTrigger on Player Sits has no humanoid to stop", LogLevel::Error));
  // An IK set with hands but no body to pin them says so and still runs its posers.
  t.Object("Actions/Player Hands").GetComponent<StateIK>()->SetIk(true);
  EXPECT_TRUE(t.log().Contains("StateIK on Player Hands has hands but no Body to pin them with", LogLevel::Error));
}

TEST_F(HumanoidActionsTest, LookAtTurnsOnlyAboutTheVertical) {
  Transform& node = t.Object("Guard").Node();
  Transform& mark = t.Object("Prop").Node();
  // With x and z both 4 the mark lies 45 degrees to the right of +z. Its height of 3 would tilt
  // the guard upward if the turn were not kept to the vertical axis.
  mark.SetPosition(Vec3(4, 3, 4));  // above and to the right-front
  // Each LookAt call turns only part of the way, so it is repeated every frame, for 4 s in all,
  // until the facing settles within half a degree.
  for (int i = 0; i < 240; ++i) {
    guard->LookAt(&mark, 5);
    t.Frames(1);
  }
  const Vec3 forward = node.Forward();
  EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(Vec3(0, 0, 1), forward, Vec3(0, 1, 0)), 45.0f, 0.5f);
  guard->LookAt(nullptr, 5);  // nothing to turn toward
}

TEST_F(HumanoidActionsTest, AnimationEventsReachTheTableOfTheActionThatHandedOne) {
  guard->ActionEvents("Grab");  // the idle action handed no table: nothing happens
  EXPECT_FALSE(t.log().Contains("grabbed"));
  // Starting "Wave" hands the guard its event table. From then on ActionEvents looks names up
  // there: "Grab" logs once, and "Drop" matches nothing and is ignored.
  Action("Wave").SetAction();
  guard->ActionEvents("Grab");
  guard->ActionEvents("Drop");  // a name the table does not have
  EXPECT_EQ(t.log().Count("grabbed"), 1u);
  Action("Nothing").SetAction();  // no table of its own: the last one stays
  guard->ActionEvents("Grab");
  EXPECT_EQ(t.log().Count("grabbed"), 2u);
}

TEST_F(HumanoidActionsTest, TheIkSetStartsAndStopsTheBoneFollowerOnItsNode) {
  // The stage does not link the IK set to this follower; they only share the "Hands" node, so the
  // set has to find it there. The flag is checked without running a frame, since it changes within
  // SetAction and StopAction.
  auto& follower = *t.Object("Hands").GetComponent<triggers::TransformPositionLerp>();
  Action("Wave").SetAction();
  EXPECT_TRUE(follower.LerpPosition);
  Action("Wave").StopAction();
  EXPECT_FALSE(follower.LerpPosition);
}

// The player's head turns toward the camera while it stands outside the view
// cone and the player is slow.
struct LookAtTest : ::testing::Test {
  TestEngine t;
  character::LookAtIKHandler* handler = nullptr;
  LookAtIK* solver = nullptr;
  Rigidbody* body = nullptr;
  void SetUp() override {
    t.Load(GamePlayScene(R"(, { "name": "Watcher", "position": [0, 0, 5], "components": [ { "type": "Camera" } ] })"));
    GameObject& player = t.Object("Player");
    solver = &player.AddComponent<LookAtIK>();
    handler = &player.AddComponent<character::LookAtIKHandler>();
    handler->camera = t.Object("Watcher").GetComponent<Camera>();
    // A free body that nothing else steers, so a velocity set here is the player's speed.
    player.GetComponent<character::CharacterController>()->SetEnabled(false);
    player.GetComponent<character::ControllerInputManager>()->SetEnabled(false);
    body = player.GetComponent<Rigidbody>();
    body->SetKinematic(false);
    t.Frames(1);
  }
  // Swings the camera around the origin at a distance of 5: 0 is straight ahead along +z, 90 is to
  // the right, 180 behind and negative angles to the left. The angle is the one the player sees
  // only while the player stands at the origin facing +z.
  void CameraAt(float degreesOffForward) {
    t.Object("Watcher").Node().SetPosition(Vec3(0, 0, 0) + Euler(0, degreesOffForward, 0) * Vec3(0, 0, 5));
  }
};

TEST_F(LookAtTest, TheWeightFollowsTheCameraAngleAndTheSpeed) {
  struct Case {
    float degrees;
    bool looks;
  } cases[] = {{80, true}, {75.5f, true}, {74.5f, false}, {180, true}, {-120, true}, {0, false}};
  // The cases at 74.5 and 75.5 bracket the edge of the view cone, and -120 shows that the side
  // does not matter. Looking and not looking alternate, so the weight is also seen returning to 0
  // from 1.
  for (const Case& c : cases) {
    CameraAt(c.degrees);
    // A full change of weight takes half a second, so one second reaches the end value whatever
    // the previous case left behind.
    t.Seconds(1);
    EXPECT_EQ(handler->Looking(), c.looks) << c.degrees;
    EXPECT_FLOAT_EQ(solver->weight, c.looks ? 1.0f : 0.0f) << c.degrees;
  }
}

TEST_F(LookAtTest, At80DegreesTheWeightRisesOverHalfASecondAndFallsWhenThePlayerMoves) {
  CameraAt(80);
  // Fifteen frames are 0.25 s, half of the half-second rise, so the weight goes from 0 to 0.5.
  t.Frames(15);
  EXPECT_NEAR(solver->weight, 0.5f, 1e-4f);
  t.Frames(15);
  EXPECT_NEAR(solver->weight, 1.0f, 1e-4f);
  // Faster than 1 unit per second: the weight goes to 0 over half a second.
  body->SetVelocity(Vec3(0, 0, 1.5f));
  t.Frames(1);
  EXPECT_FALSE(handler->Looking());
  // Together with the frame above this makes 15, so the weight has come down from 1 to 0.5.
  t.Frames(14);
  EXPECT_NEAR(solver->weight, 0.5f, 1e-4f);
  t.Frames(15);
  EXPECT_NEAR(solver->weight, 0.0f, 1e-4f);
  // Exactly 1 unit per second still counts as standing.
  body->SetVelocity(Vec3(0, 0, 1));
  t.Frames(30);
  EXPECT_NEAR(solver->weight, 1.0f, 1e-4f);
}

TEST_F(LookAtTest, TheHandlerTicksOnTheHubOnlyWhileEnabled) {
  auto& list = core::GameManager::_Instance->m_TickUpdate;
  // This count includes the handler, which is already enabled. Disabling must remove one entry,
  // and enabling again must restore exactly this count without leaving a duplicate.
  const std::size_t on = list.Size();
  handler->SetEnabled(false);
  EXPECT_EQ(list.Size(), on - 1);
  // At 120 degrees an enabled handler would bring the weight to 1 within the second, so a weight
  // still at 0 shows that it is not being ticked.
  CameraAt(120);
  t.Seconds(1);
  EXPECT_FLOAT_EQ(solver->weight, 0.0f);
  handler->SetEnabled(true);
  EXPECT_EQ(list.Size(), on);
  t.Seconds(1);
  EXPECT_FLOAT_EQ(solver->weight, 1.0f);
}

}  // namespace
