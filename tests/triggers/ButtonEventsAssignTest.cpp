// Button bindings on the HUD's shared action button: arming takes it over,
// one click fires the bound lists once and hides it, leaving the volume that
// offered it hides it too; and the invoker that clicks a button from a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "support/GamePlayFixture.h"
#include "triggers/ButtonEventsAssign.h"
#include "triggers/VolumeScene.h"

using namespace platform;
using namespace triggers_test;
using testing_support::EngineOptions;
using testing_support::GamePlayContent;
using testing_support::GamePlayScene;
using testing_support::TestEngine;
using Texts = std::vector<std::string>;

namespace {

// The returned text starts with a comma, so it can only follow another object in the list. `extra`
// lands inside "fields" after the click list and needs a leading comma of its own.
std::string Binding(const std::string& name, const std::string& click, const std::string& extra = "") {
  return R"(, { "name": ")" + name + R"(", "components": [ { "type": "ButtonEventsAssign", "fields": {
      "OnButtonClick": [ )" + Say(click) + " ] " + extra + " } } ] }";
}

// The game-play fixture (its HUD holds the action button) with bindings, a
// volume that arms one on entry, and a walker tagged "Player".
struct Bindings : ::testing::Test {
  TestEngine t{EngineOptions{.contentDir = GamePlayContent()}};
  Button* action = nullptr;
  void SetUp() override {
    // Only the "Door" object has a volume; "First" and "Second" are armed by direct calls. "C" is
    // attached to nothing here, so it stays silent until a test adds it to a binding.
    const std::string objects = ", " + SayObject() + Binding("First", "first") + Binding("Second", "second") +
                                R"(,
      { "name": "Door", "position": [30, 0, 0], "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } },
          { "type": "TriggerEvents", "fields": {
              "OnTriggerEnterEvent": [ { "target": "@/Door#ButtonEventsAssign", "call": "AssignEvents" } ] } },
          { "type": "ButtonEventsAssign", "fields": { "OnButtonClick": [ )" +
                                Say("door") + R"( ] } } ] },
      { "name": "C", "components": [ { "type": "ConditionalTriggerEvents", "fields": { "OnTriggerEvent": [ )" +
                                Say("C") + R"( ] } } ] },
      )" + Visitor("Walker", "Player");
    t.Load(GamePlayScene(objects));
    t.Frames(2, Clock::kFixedStep);  // the hub's first frame hides the action button
    action = t.Object("HUD/Action").GetComponent<Button>();
    // Drops what loading and the first frames logged, so each test sees only its own texts.
    t.log().Clear();
  }
  triggers::ButtonEventsAssign& Bound(const std::string& name) {
    return *t.Object(name).GetComponent<triggers::ButtonEventsAssign>();
  }
  // Reads the button object's own active flag, which is what arming sets and a click clears.
  bool Shown() { return t.Object("HUD/Action").ActiveSelf(); }
};

TEST_F(Bindings, OneClickFiresTheBoundListsOnceThenTheButtonIsHiddenAndSpent) {
  ASSERT_FALSE(Shown());
  Bound("First").AssignEvents();
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(action->Click());
  EXPECT_EQ(Said(t), Texts{"first"});
  EXPECT_FALSE(Shown());
  // Click() refuses a hidden button and returns false, whereas the Invoke() below skips that
  // check. Together they show that the listener is really gone and not just out of reach.
  EXPECT_FALSE(action->Click());  // hidden: a touch cannot reach it
  // Even a click forced on it finds no listener left.
  action->onClick.Invoke();
  EXPECT_EQ(Said(t), Texts{"first"});
  // Arming again works after a click, and a single new "first" shows that listeners do not pile up
  // from one arming to the next.
  Bound("First").AssignEvents();
  EXPECT_TRUE(action->Click());
  EXPECT_EQ(Said(t), (Texts{"first", "first"}));
}

TEST_F(Bindings, TheLastArmedBindingOwnsTheSharedButton) {
  Bound("First").AssignEvents();
  // Arming replaces the earlier binding's listener instead of joining it; otherwise the click
  // would say "first" as well.
  Bound("Second").AssignEvents();
  EXPECT_TRUE(action->Click());
  EXPECT_EQ(Said(t), Texts{"second"});
}

TEST_F(Bindings, ListenersSetInContentOnTheButtonStayThroughArmingAndClicks) {
  // Adds the kind of call that content sets up: a target component's id, an operation looked up by
  // name in the registry, and its argument. Arming and spending the button must remove only the
  // binding's own listener and leave this call alone.
  action->onClick.AddCall({t.Object("Say").GetComponent<Behaviour>()->Id(),
                           t.engine().GetRegistry()->Find("DemoTimer")->FindOperation("Say"), std::string("content")});
  Bound("First").AssignEvents();
  action->Click();
  Bound("Second").AssignEvents();
  action->Click();
  // "content" comes first both times, because the call was on the button before either binding was
  // armed.
  EXPECT_EQ(Said(t), (Texts{"content", "first", "content", "second"}));
}

TEST_F(Bindings, AConditionalListFiresAfterTheClickListWhileAttached) {
  auto* c = t.Object("C").GetComponent<triggers::ConditionalTriggerEvents>();
  // Attached before arming and removed before the second arming, so the first click says "first"
  // then "C", and the second click only "first".
  Bound("First").AddConditionalEvent(c);
  Bound("First").AssignEvents();
  action->Click();
  Bound("First").RemoveConditionalEvent();
  Bound("First").AssignEvents();
  action->Click();
  EXPECT_EQ(Said(t), (Texts{"first", "C", "first"}));
}

TEST_F(Bindings, ABindingDestroyedWhileArmedLeavesAButtonThatFiresNothing) {
  Bound("First").AssignEvents();
  DestroyImmediate(t.Object("First"));
  // The button is still shown, so the click itself succeeds; the listener of the destroyed binding
  // must neither say anything nor log an error.
  EXPECT_TRUE(action->Click());
  EXPECT_TRUE(Said(t).empty());
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

TEST_F(Bindings, TheVolumeOffersTheButtonOnEntryAndTakesItBackOnLeaving) {
  // This is the position of "Door", whose entry list arms the binding on the same object.
  MoveTo(t, "Walker", Vec3(30, 0, 0));
  EXPECT_TRUE(Shown());
  // "Door" has no exit list in its content, so the button is hidden without any configured call.
  MoveOut(t, "Walker");
  EXPECT_FALSE(Shown());
  MoveTo(t, "Walker", Vec3(30, 0, 0));
  EXPECT_TRUE(action->Click());
  EXPECT_EQ(Said(t), Texts{"door"});
  EXPECT_FALSE(Shown());
  // The click has already hidden the button, so leaving now must change nothing and log no error.
  MoveOut(t, "Walker");
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

TEST(BindingsWithoutAHud, LeavingAVolumeWhoseBindingNeverTookAButtonHidesNothingAndFailsNothing) {
  TestEngine t;
  // The volume also carries a binding, but nothing arms it. Its exit list must still run, with no
  // HUD or button in the scene.
  t.Load(VolumeScene(R"(, { "type": "TriggerEvents", "fields": { "OnTriggerExitEvent": [ )" + Say("exit") +
                         R"( ] } }, { "type": "ButtonEventsAssign" })",
                     ", " + Visitor("Player", "Player")));
  t.Frames(2, Clock::kFixedStep);
  MoveIn(t, "Player");
  MoveOut(t, "Player");
  EXPECT_EQ(Said(t), Texts{"exit"});
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

TEST(BindingsWithoutAHud, ArmingWithNoButtonAndNoHudIsOneLoggedErrorNamingTheHud) {
  TestEngine t;
  t.Load(R"({ "scene": "No HUD", "objects": [
    { "name": "Binding", "components": [ { "type": "ButtonEventsAssign" } ] },
    { "name": "Arm", "components": [ { "type": "Button", "fields": { "onClick": [
        { "target": "@/Binding#ButtonEventsAssign", "call": "AssignEvents" } ] } } ] } ] })");
  // Invoked directly, so the call reaches the binding without depending on whether the button can
  // be clicked.
  t.Object("Arm").GetComponent<Button>()->onClick.Invoke();
  const Texts errors = t.log().Texts(LogLevel::Error);
  // A fatal check, because the next line reads errors[0] and must not do so on an empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("UIManager"), std::string::npos) << errors[0];
}

TEST(ButtonInvoker, ClicksAButtonRunningItsContentCallsAndItsRunTimeListeners) {
  TestEngine t;
  t.Load(R"({ "scene": "Invoker", "objects": [ )" + SayObject() + R"(,
    { "name": "Target", "components": [ { "type": "Button", "fields": { "onClick": [ )" + Say("content") +
         R"( ] } } ] },
    { "name": "Invoker", "components": [ { "type": "ButtonInvoker", "fields": { "Button": "@/Target#Button" } } ] },
    { "name": "Press", "components": [ { "type": "Button", "fields": { "onClick": [
        { "target": "@/Invoker#ButtonInvoker", "call": "OnClickInvokeButtton" } ] } } ] } ] })");
  // Added at run time beside the call from content. Pressing "Press" goes through the invoker to
  // "Target", which must run both, the content call first.
  t.Object("Target").GetComponent<Button>()->onClick.AddListener([] { Log("listener"); });
  t.Object("Press").GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(Said(t), (Texts{"content", "listener"}));
}

}  // namespace
