// The shipped "Conversation" played headless: the mission's start opens the
// guard's conversation, the Action key advances it, its end opens the
// courier's, and the end of that gives the view and the controls back;
// asserted on what the player sees (live camera, name and typed text, the
// speakers' actions, the parcel held in both hands).
#include <gtest/gtest.h>

#include "character/ControllerInputManager.h"
#include "character/HumanoidBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ik/FullBodyBipedIK.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RichText.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

struct ConversationRoad : ::testing::Test {
  TestEngine t;
  void SetUp() override { ASSERT_NE(t.engine().Scenes().LoadNow("Conversation"), nullptr); }
  std::string Live() {
    const VirtualCamera* live = t.Object("Main Camera").GetComponent<CameraBrain>()->LiveCamera();
    return live ? live->Owner().Name() : "";
  }
  const std::string& Name() { return t.Object("HUD/Dialogue Box/Name").GetComponent<RichText>()->text; }
  const std::string& Said() { return t.Object("HUD/Dialogue Box/Text").GetComponent<RichText>()->text; }
  void PressAction() {
    auto& input = t.engine().GetService<Input>().Script();
    input.Press("Action");
    t.Frames(1);
    input.Release("Action");
    t.Frames(1);
  }
  std::string_view Doing(const std::string& who) {
    const Animator* a = t.Object(who).GetComponent<Animator>();
    return a->IsInTransition(0) ? a->GetNextStateInfo(0).name : a->GetCurrentStateName(0);
  }
  bool CanControl() { return t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl; }
};

TEST_F(ConversationRoad, TwoSpeakersTakeTurnsAndTheViewComesBack) {
  t.Seconds(0.5);
  EXPECT_EQ(Live(), "Player Cam");
  EXPECT_TRUE(Said().empty());
  t.Seconds(1);  // the mission's start events, 1 s in, open the guard's conversation
  EXPECT_EQ(Name(), "Guard");
  EXPECT_EQ(Said().substr(0, 4), "Hey!");
  EXPECT_EQ(Doing("Guard"), "Wave");
  EXPECT_FALSE(CanControl());
  t.Seconds(1.5);  // the 1.5 s blend into his camera
  EXPECT_EQ(Live(), "Guard Cam");
  EXPECT_EQ(Said(), "Hey! You must be the new courier.");

  PressAction();
  EXPECT_EQ(Said(), "Th");
  t.Seconds(1.5);
  EXPECT_EQ(Said(), "The parcel goes to the bakery, <b>two streets north</b>.");
  EXPECT_EQ(Doing("Guard"), "Point");

  PressAction();  // the guard's conversation ends and the courier's begins
  EXPECT_EQ(Name(), "Courier");
  EXPECT_EQ(Doing("Guard"), "Idle Action");  // the guard back to his default action
  EXPECT_TRUE(t.Object("Player/Parcel").ActiveSelf());
  const auto* body = t.Object("Player/Model").GetComponent<FullBodyBipedIK>();
  EXPECT_EQ(body->leftHandEffector.positionWeight, 1.0f);
  EXPECT_EQ(body->rightHandEffector.positionWeight, 1.0f);
  t.Seconds(2.2);  // the glide to the mark
  EXPECT_EQ(Live(), "Courier Cam");
  EXPECT_LT(Distance(t.Object("Player").Node().Position(), t.Object("Marks/Courier Spot").Node().Position()), 0.1f);
  EXPECT_EQ(Doing("Player"), "Talk");
  EXPECT_FALSE(CanControl());
  // Both hands on the parcel's grips, whatever the talking clip does with the arms.
  const std::string arms = "Player/Model/Hips/Spine/Chest/";
  for (const char* side : {"Left", "Right"}) {
    const Vec3 hand = t.Object(arms + side + "UpperArm/" + side + "LowerArm/" + side + "Hand").Node().Position();
    const Vec3 grip = t.Object(std::string("Player/Parcel/") + side + " Grip").Node().Position();
    EXPECT_LT(Distance(hand, grip), 0.05f) << side;
  }

  PressAction();
  EXPECT_EQ(Said(), "It");
  PressAction();  // the end: actions stopped, view and controls given back
  EXPECT_FALSE(t.Object("Player/Parcel").ActiveSelf());
  EXPECT_EQ(body->leftHandEffector.positionWeight, 0.0f);
  EXPECT_TRUE(CanControl());
  t.Seconds(2);
  EXPECT_EQ(Live(), "Player Cam");
  EXPECT_EQ(Doing("Player"), "Locomotion");
  EXPECT_EQ(Said(), "It'll be there before the bread is cold.");  // typed into the closing box
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty()) << t.log().Texts(LogLevel::Error).front();
  EXPECT_TRUE(t.log().Texts(LogLevel::Warning).empty()) << t.log().Texts(LogLevel::Warning).front();
}

}  // namespace
