// Conversations: typing one character a frame, the advance control, the
// speaker camera at priority 20 and its blends, actions and events per
// sentence, the end, a conversation replacing another, a pause mid-sentence,
// and the start through the hub.
#include <gtest/gtest.h>

#include "camera/CameraManager.h"
#include "character/ControllerInputManager.h"
#include "character/HumanoidBehavior.h"
#include "dialogue/DialogueManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiInput.h"
#include "support/DialogueStage.h"
#include "support/GamePlayFixture.h"
#include "ui/UIManager.h"

using namespace platform;
using dialogue::DialogueManager;
using dialogue::DialogueTrigger;
using testing_support::TestEngine;

namespace {

// Loads the stage and runs one frame before looking anything up, so each test starts with the
// scene's start-up behind it. A test that has to act before that first frame cannot use this
// fixture and builds its own TestEngine, as the last two do.
struct DialogueTest : ::testing::Test {
  TestEngine t;
  // These three point at components living in the scene that `t` loaded, so they hold just as long
  // as that scene does. The fixture owns none of them.
  DialogueManager* manager = nullptr;
  RichText* text = nullptr;
  RichText* name = nullptr;
  void SetUp() override {
    t.Load(testing_support::DialogueStageScene());
    t.Frames(1);
    manager = DialogueManager::Instance().Get();
    text = t.Object("Dialogue Box/Text").GetComponent<RichText>();
    name = t.Object("Dialogue Box/Name").GetComponent<RichText>();
  }
  // The component is dereferenced unchecked, so `n` must name a child of "Talks" that carries a
  // DialogueTrigger. Cam and Human ask the same of their names.
  DialogueTrigger& Talk(const std::string& n) { return *t.Object("Talks/" + n).GetComponent<DialogueTrigger>(); }
  VirtualCamera& Cam(const std::string& n) { return *t.Object(n).GetComponent<VirtualCamera>(); }
  // Returns the brain's own pointer, so tests compare it by address with Cam(...) to tell which
  // camera holds the view.
  VirtualCamera* Live() { return t.Object("Brain").GetComponent<CameraBrain>()->LiveCamera(); }
  bool CanControl() { return t.Object("Player").GetComponent<character::ControllerInputManager>()->CanControl; }
  character::HumanoidBehavior& Human(const std::string& n) {
    return *t.Object(n).GetComponent<character::HumanoidBehavior>();
  }
  // A count, not a mere search, so an event that fires twice fails a test just as one that is
  // missed.
  std::size_t Count(const std::string& line) { return t.log().Count(line); }
};

// Both texts must match the guard's two sentences in the stage scene. They are plain ASCII, so
// substr(0, n) cuts after n characters as well as after n bytes.
const std::string kFirst = "Morning! The bakery opens at 8.";  // 31 characters
const std::string kSecond = "Come round the back, I have bread.";

TEST_F(DialogueTest, TheConversationStartsClosedAndHidesItsCameras) {
  t.Seconds(0.5);
  EXPECT_FALSE(manager->isDialoging);
  EXPECT_FALSE(t.Object("Guard Cam").ActiveSelf());  // switched off by its trigger
  EXPECT_FALSE(t.Object("Baker Cam").ActiveSelf());
  EXPECT_EQ(t.Object("Dialogue Box").Node().LocalScale(), Vec3(0));  // closed by Init's "IsClose"
  EXPECT_EQ(Live(), &Cam("Orbit"));
  // Scaled away, its Next takes nothing (a bot looking for a live Next finds none).
  EXPECT_FALSE(t.Object("Dialogue Box/Next").GetComponent<Button>()->interactable);
  Talk("Baker Talk").TriggerDialogue();
  EXPECT_TRUE(t.Object("Dialogue Box/Next").GetComponent<Button>()->interactable);
  // The baker's talk has a single sentence, so this first advance already finds nothing left to
  // show and closes the box.
  manager->DisplayNextSentence();
  EXPECT_FALSE(t.Object("Dialogue Box/Next").GetComponent<Button>()->interactable);
}

TEST_F(DialogueTest, ASentenceIsTypedOneCharacterAFrame) {
  Talk("Guard Talk").TriggerDialogue();
  EXPECT_EQ(text->text, kFirst.substr(0, 1));  // the first character in the call's own frame
  // Starts at 2 because the trigger call itself typed the first character. Each later frame adds
  // one, so the 31 characters are complete after 30 frames.
  for (std::size_t n = 2; n <= kFirst.size(); ++n) {
    t.Frames(1);
    ASSERT_EQ(text->text, kFirst.substr(0, n)) << n;
  }
  // Frames beyond the end of the sentence must leave the finished text as it is.
  t.Frames(10);
  EXPECT_EQ(text->text, kFirst);
}

TEST_F(DialogueTest, StartingOpensTheBoxFramesTheSpeakerAndFreezesThePlayer) {
  Talk("Guard Talk").TriggerDialogue();
  EXPECT_TRUE(manager->isDialoging);
  EXPECT_EQ(name->text, "Guard");
  VirtualCamera& cam = Cam("Guard Cam");
  EXPECT_TRUE(cam.Owner().ActiveSelf());
  EXPECT_EQ(cam.priority, 20);
  EXPECT_FLOAT_EQ(cam.fieldOfView, 30);  // the conversation's FiledOfview
  EXPECT_FALSE(CanControl());
  EXPECT_TRUE(ui::UIManager::Instance()->isFocus);
  const BlendDefinition& blend = t.Object("Brain").GetComponent<CameraBrain>()->defaultBlend;
  EXPECT_EQ(blend.style, BlendStyle::Linear);
  EXPECT_FLOAT_EQ(blend.duration, 0.5f);
  // The action and the events come as the sentence begins typing.
  EXPECT_EQ(Human("Guard").ActionPerforming, "Wave");
  EXPECT_EQ(Count("guard line 1"), 1);
  // One second outlasts the 0.5 s blend checked above, so the camera and the box are read after
  // they have settled.
  t.Seconds(1);
  EXPECT_EQ(Live(), &cam);
  EXPECT_EQ(t.Object("Dialogue Box").Node().LocalScale(), Vec3(1));
}

TEST_F(DialogueTest, AdvancingMidSentenceReplacesItAtOnce) {
  Talk("Guard Talk").TriggerDialogue();
  // Five frames on top of the first character leave 6 of the 31 typed, so the advance lands well
  // inside the sentence.
  t.Frames(5);
  manager->DisplayNextSentence();
  EXPECT_EQ(text->text, kSecond.substr(0, 1));
  EXPECT_EQ(Count("guard line 2"), 1);
  EXPECT_EQ(Human("Guard").ActionPerforming, "Wave");  // the second sentence has no action
  // The second sentence has 34 characters and needs 33 more frames, so 60 cover it with room to
  // spare. Testing for a prefix on each frame catches a first sentence that is still typing and
  // mixes its characters in.
  for (int i = 0; i < 60; ++i) {
    t.Frames(1);
    ASSERT_EQ(kSecond.rfind(text->text, 0), 0u) << "not a prefix of the second sentence: " << text->text;
  }
  EXPECT_EQ(text->text, kSecond);
}

TEST_F(DialogueTest, TheAdvanceAfterTheLastSentenceEndsTheConversation) {
  Talk("Guard Talk").TriggerDialogue();
  manager->DisplayNextSentence();
  // Four of the 34 characters are on show when the conversation ends. The full text expected a
  // second later proves that ending does not stop the typing.
  t.Frames(3);
  manager->DisplayNextSentence();  // the second sentence still typing: it finishes into the closing box
  EXPECT_FALSE(manager->isDialoging);
  EXPECT_EQ(Count("guard talk ended"), 1);
  VirtualCamera& cam = Cam("Guard Cam");
  EXPECT_FALSE(cam.Owner().ActiveSelf());
  EXPECT_EQ(cam.priority, 0);
  EXPECT_TRUE(CanControl());
  EXPECT_FALSE(ui::UIManager::Instance()->isFocus);
  const BlendDefinition& blend = t.Object("Brain").GetComponent<CameraBrain>()->defaultBlend;
  EXPECT_EQ(blend.style, BlendStyle::EaseIn);
  EXPECT_FLOAT_EQ(blend.duration, 1.0f);
  EXPECT_EQ(Human("Guard").ActionPerforming, "Idle Action");  // back to the default state
  t.Seconds(1);
  EXPECT_EQ(text->text, kSecond);
  EXPECT_EQ(Live(), &Cam("Orbit"));
  EXPECT_EQ(t.Object("Dialogue Box").Node().LocalScale(), Vec3(0));
  // Advancing again with the box closed ends nothing more.
  manager->DisplayNextSentence();
  EXPECT_EQ(Count("guard talk ended"), 1);
  EXPECT_TRUE(CanControl());
}

TEST_F(DialogueTest, AnEmptyConversationOpensAndClosesInTheSameCall) {
  // A value the talk has to overwrite. Without it, the "Idle Action" expected below could simply
  // be left from the start of the scene.
  Human("Guard").ActionPerforming = "Something else";
  Talk("Empty Talk").TriggerDialogue();
  EXPECT_FALSE(manager->isDialoging);
  EXPECT_EQ(Count("empty talk ended"), 1);
  EXPECT_EQ(Human("Guard").ActionPerforming, "Idle Action");
  EXPECT_EQ(name->text, "Guard");
  EXPECT_TRUE(CanControl());
  EXPECT_EQ(Cam("Guard Cam").priority, 0);
}

TEST_F(DialogueTest, ANewConversationReplacesTheRunningOneWithoutItsEndEvents) {
  Talk("Guard Talk").TriggerDialogue();
  t.Frames(4);
  Talk("Baker Talk").TriggerDialogue();
  EXPECT_EQ(name->text, "Baker");
  // Just the baker's first character: the guard's typing has stopped and left nothing in front of
  // it.
  EXPECT_EQ(text->text, "I");
  // AllDialogues holds the sentences still waiting. The baker's one sentence has already been
  // taken out to be typed, so anything left here would be the guard's.
  EXPECT_EQ(manager->AllDialogues.size(), 0u);  // the guard's second sentence is gone
  EXPECT_FALSE(t.Object("Guard Cam").ActiveSelf());  // the old camera leaves the view
  EXPECT_EQ(Cam("Baker Cam").priority, 20);
  t.Seconds(2);
  EXPECT_EQ(Live(), &Cam("Baker Cam"));
  manager->DisplayNextSentence();
  EXPECT_EQ(Count("baker talk ended"), 1);
  // Being replaced is not an end: the guard's end event stays silent even after the baker's
  // conversation has finished.
  EXPECT_EQ(Count("guard talk ended"), 0);
  EXPECT_TRUE(CanControl());
  t.Seconds(2);
  EXPECT_EQ(Live(), &Cam("Orbit"));  // nothing of either conversation holds the view
}

TEST_F(DialogueTest, AConversationStartedByAnotherOnesEndRunsItsOwnEndEventsOnlyAtItsEnd) {
  Talk("Chain Talk").TriggerDialogue();
  manager->DisplayNextSentence();  // the guard's end opens the baker's answer
  EXPECT_TRUE(manager->isDialoging);
  EXPECT_EQ(name->text, "Baker");
  EXPECT_EQ(text->text, "A");
  // The answer opens while the first talk's end is still being carried out. What remains of that
  // end must not run the answer's end events, nor hand control back to the player while the baker
  // is speaking.
  EXPECT_EQ(Count("answer talk ending"), 0u);
  EXPECT_EQ(Count("answer talk ended"), 0u);
  EXPECT_FALSE(CanControl());
  t.Seconds(2);
  EXPECT_EQ(Live(), &Cam("Baker Cam"));
  manager->DisplayNextSentence();
  EXPECT_EQ(Count("answer talk ending"), 1u);
  EXPECT_EQ(Count("answer talk ended"), 1u);
  EXPECT_TRUE(CanControl());
}

TEST_F(DialogueTest, AConversationWithoutAFocusCameraIsRefusedAndChangesNothing) {
  Talk("Guard Talk").TriggerDialogue();
  t.Frames(2);
  Talk("No Focus Talk").TriggerDialogue();
  EXPECT_TRUE(t.log().Contains("There is No Focus For Dialogue", LogLevel::Error));
  EXPECT_EQ(name->text, "Guard");
  // The guard's second sentence is still waiting, so the refusal came before the queue was
  // touched. The text agrees: one character from the call, two frames before the refusal and two
  // after it make 5.
  EXPECT_EQ(manager->AllDialogues.size(), 1u);
  t.Frames(2);
  EXPECT_EQ(text->text, kFirst.substr(0, 5));  // the guard's sentence types on
}

TEST_F(DialogueTest, TypingHoldsWhileTheGameIsPausedAndGoesOnWithoutLosingACharacter) {
  Talk("Guard Talk").TriggerDialogue();
  t.Frames(4);
  ASSERT_EQ(text->text, kFirst.substr(0, 5));
  ui::UIManager::Instance()->Pause();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  // Frames go on being stepped while the time scale is 0, so typing has to hold by itself. The
  // sixth character then comes on the first frame after Resume, neither skipped nor joined by
  // those of the 20 paused frames.
  t.Frames(20);
  EXPECT_EQ(text->text, kFirst.substr(0, 5));
  ui::UIManager::Instance()->Resume();
  t.Frames(1);
  EXPECT_EQ(text->text, kFirst.substr(0, 6));
  t.Frames(1);
  EXPECT_EQ(text->text, kFirst.substr(0, 7));
}

TEST_F(DialogueTest, TheAdvanceControlAnswersATouchAndTheActionKey) {
  Talk("Guard Talk").TriggerDialogue();
  t.Seconds(1);  // the box has opened
  PointerHit hit = t.engine().GetService<UiInput>().Touch(t.Object("Dialogue Box/Next"));
  EXPECT_TRUE(hit.clicked);
  EXPECT_EQ(text->text, kSecond.substr(0, 1));
  auto& input = t.engine().GetService<Input>().Script();
  input.Press("Action");
  // The key has to be down during a stepped frame to be seen, so the release comes after it. The
  // second sentence is the last, which is why this press ends the conversation.
  t.Frames(1);
  input.Release("Action");
  EXPECT_FALSE(manager->isDialoging);
  EXPECT_EQ(Count("guard talk ended"), 1);
  // With the box closed the key reaches nothing.
  t.Seconds(1);
  input.Press("Action");
  t.Frames(1);
  input.Release("Action");
  EXPECT_EQ(Count("guard talk ended"), 1);
}

TEST_F(DialogueTest, CharactersBeyondTheBasicPlaneTakeTwoFramesAndAreNeverCut) {
  DialogueTrigger& talk = Talk("Baker Talk");
  // The literal is split before "b" because a hex escape takes in every hex digit that follows,
  // and "\x9Eb" would be read as one value. Typing goes by 16-bit units: a and é are one each, the
  // bread is two, b is one. That makes five steps, the first in the call and four in frames.
  talk.dialogues.dialogue[0].sentences = "a\xC3\xA9\xF0\x9F\x8D\x9E" "b";  // a é 🍞 b
  talk.TriggerDialogue();
  EXPECT_EQ(text->text, "a");
  t.Frames(1);
  EXPECT_EQ(text->text, "a\xC3\xA9");
  t.Frames(1);
  EXPECT_EQ(text->text, "a\xC3\xA9\xF0\x9F\x8D\x9E");
  t.Frames(1);
  EXPECT_EQ(text->text, "a\xC3\xA9\xF0\x9F\x8D\x9E");  // its second 16-bit unit
  t.Frames(1);
  EXPECT_EQ(text->text, "a\xC3\xA9\xF0\x9F\x8D\x9E" "b");
}

TEST_F(DialogueTest, APlayerTriggerTakesThePlayerOnlyWhenNoSpeakerIsSet) {
  EXPECT_EQ(Talk("Kept Talk").dialogues.Human.Get(), &Human("Guard"));
}

TEST(DialoguePlayerTrigger, APlayerTriggerWithoutASpeakerTakesThePlayersHumanoid) {
  TestEngine t;
  t.Load(testing_support::DialogueStageScene());
  // Added before the first frame, so the humanoid is already on the player when the trigger looks
  // for a speaker during start-up.
  auto& hero = t.Object("Player").AddComponent<character::HumanoidBehavior>();
  t.Frames(1);
  EXPECT_EQ(t.Object("Talks/Player Talk").GetComponent<DialogueTrigger>()->dialogues.Human.Get(), &hero);
}

TEST(DialogueStart, TheManagerInitsThroughTheHubAndIsFoundWithoutRegistering) {
  TestEngine t;
  t.Load(testing_support::DialogueStageScene());
  // Clears the stored instance before any frame has run, so the next line can succeed only by
  // searching the loaded scene.
  DialogueManager::_Instance.Reset();
  EXPECT_NE(DialogueManager::Instance().Get(), nullptr);  // found by search
  t.Frames(1);
  // The UI reference is filled in during the first frame, which shows that the manager's Init has
  // run.
  EXPECT_EQ(DialogueManager::Instance()->UI.Get(), ui::UIManager::Instance().Get());
}

}  // namespace
