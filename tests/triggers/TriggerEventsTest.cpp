// Trigger volumes: the tag filter, the conditional lists attached at run
// time, the binding's button hidden on leaving, and lists that destroy what
// they were fired for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/EventList.h"
#include "platform/ui/Button.h"
#include "triggers/TriggerEvents.h"
#include "triggers/VolumeScene.h"

using namespace platform;
using namespace triggers_test;
using testing_support::TestEngine;
using Texts = std::vector<std::string>;

namespace {

// `tagsField` is either empty, which keeps the default filter, or a whole "TriggerTags" member
// ending in a comma, because the enter list follows it directly.
std::string EnterExit(const std::string& tagsField) {
  return R"(, { "type": "TriggerEvents", "fields": { )" + tagsField + R"(
      "OnTriggerEnterEvent": [ )" + Say("enter") + R"( ], "OnTriggerExitEvent": [ )" + Say("exit") + " ] } }";
}

TEST(TriggerEventsTags, OnlyCollidersWhoseOwnObjectCarriesAListedTagFire) {
  // One row of the table. `fires` serves both directions, so a row expects as many exit texts as
  // enter texts.
  struct Case {
    const char* name;
    const char* tagsField;  // "" keeps the default filter
    const char* visitorTag;
    bool colliderOnUntaggedChild;
    int fires;  // enter lists per entry, and exit lists per leave
  };
  // The volume fires once for each listed tag that matches, not once per collider, which is why
  // the doubled "Player" expects 2. Matching is by whole tag and case: "Player" takes neither
  // "Player Car" nor "player".
  const std::vector<Case> cases = {
      {"the default filter takes the player", "", "Player", false, 1},
      {"the default filter ignores the player car", "", "Player Car", false, 0},
      {"the default filter ignores an untagged body", "", "Untagged", false, 0},
      {"an untagged child of a tagged player does not match", "", "Player", true, 0},
      {"a tag listed twice fires twice", R"("TriggerTags": ["Player", "Player"],)", "Player", false, 2},
      {"an empty filter ignores the player", R"("TriggerTags": [],)", "Player", false, 0},
      {"a filter of two tags takes the first", R"("TriggerTags": ["Player Car", "Test"],)", "Player Car", false, 1},
      {"a filter of two tags takes the second", R"("TriggerTags": ["Player Car", "Test"],)", "Test", false, 1},
      {"a filter of two tags ignores a third", R"("TriggerTags": ["Player Car", "Test"],)", "Player", false, 0},
      {"tags compare exactly", R"("TriggerTags": ["player"],)", "Player", false, 0},
  };
  for (const Case& c : cases) {
    // A fresh engine for each row, so no scene or log carries over from the one before.
    TestEngine t;
    t.Load(VolumeScene(EnterExit(c.tagsField), ", " + Visitor("Visitor", c.visitorTag, c.colliderOnUntaggedChild)));
    t.Frames(2, Clock::kFixedStep);
    // The second visit shows that a volume fires again after a full leave and return, with nothing
    // left over from the first.
    for (int visit = 0; visit < 2; ++visit) {
      // Cleared before each move, so that entering and leaving are checked apart and an exit text
      // during the entry would fail.
      t.log().Clear();
      MoveIn(t, "Visitor");
      // Builds a list of `fires` copies of the text. For 0 that is an empty list, so the log must
      // hold nothing.
      EXPECT_EQ(Said(t), Texts(static_cast<std::size_t>(c.fires), "enter")) << c.name << ", visit " << visit;
      t.log().Clear();
      MoveOut(t, "Visitor");
      EXPECT_EQ(Said(t), Texts(static_cast<std::size_t>(c.fires), "exit")) << c.name << ", visit " << visit;
    }
  }
}

TEST(TriggerEventsTags, CheckTagsLooksAtTheColliderOwnObjectOnly) {
  TestEngine t;
  t.Load(VolumeScene(EnterExit(""), ", " + Visitor("Player", "Player", true)));
  auto* volume = t.Object("Volume").GetComponent<triggers::TriggerEvents>();
  auto* hand = t.Object("Player/Hand").GetComponent<Collider>();
  // The hand's parent carries "Player", but the hand is given no tag in the scene and counts as
  // "Untagged". The check therefore never climbs to the parent, even though the body belongs to
  // it.
  EXPECT_FALSE(volume->CheckTags(*hand, "Player"));
  EXPECT_TRUE(volume->CheckTags(*hand, "Untagged"));
}

// Buttons whose clicks attach and detach the conditional lists, as a mission's
// configured actions would.
const char* kConditionalObjects = R"(,
  { "name": "A", "components": [ { "type": "ConditionalTriggerEvents", "fields": { "OnTriggerEvent": [
      { "target": "@/Say#DemoTimer", "call": "Say", "arg": "A" } ] } } ] },
  { "name": "B", "components": [ { "type": "ConditionalTriggerEvents", "fields": { "OnTriggerEvent": [
      { "target": "@/Say#DemoTimer", "call": "Say", "arg": "B" } ] } } ] },
  { "name": "Attach A", "components": [ { "type": "Button", "fields": { "onClick": [
      { "target": "@/Volume#TriggerEvents", "call": "AddOnEnterConditionalEvent", "arg": "@/A#ConditionalTriggerEvents" },
      { "target": "@/Volume#TriggerEvents", "call": "AddOnExitConditionalEvent", "arg": "@/A#ConditionalTriggerEvents" } ] } } ] },
  { "name": "Attach B", "components": [ { "type": "Button", "fields": { "onClick": [
      { "target": "@/Volume#TriggerEvents", "call": "AddOnEnterConditionalEvent", "arg": "@/B#ConditionalTriggerEvents" },
      { "target": "@/Volume#TriggerEvents", "call": "AddOnExitConditionalEvent", "arg": "@/B#ConditionalTriggerEvents" } ] } } ] },
  { "name": "Detach", "components": [ { "type": "Button", "fields": { "onClick": [
      { "target": "@/Volume#TriggerEvents", "call": "RemoveOnEnterConditionalEvent" },
      { "target": "@/Volume#TriggerEvents", "call": "RemoveOnExitConditionalEvent" } ] } } ] })";

// SetUp loads a volume with the default filter, a tagged player and the buttons, and runs two
// steps so that the physics has settled before the first visit.
struct ConditionalLists : ::testing::Test {
  TestEngine t;
  void SetUp() override {
    t.Load(VolumeScene(EnterExit(""), ", " + Visitor("Player", "Player") + kConditionalObjects));
    t.Frames(2, Clock::kFixedStep);
  }
  // Invokes the click list directly, with no pointer or layout involved. An object without a
  // Button would be a null dereference here.
  void Click(const std::string& button) { t.Object(button).GetComponent<Button>()->onClick.Invoke(); }
  // Runs one entry and one leave and returns the texts in firing order. It ends with the player
  // back outside, so visits can follow one another.
  Texts Visit() {
    t.log().Clear();
    MoveIn(t, "Player");
    MoveOut(t, "Player");
    return Said(t);
  }
};

// Each direction holds a single conditional list. Attaching B without detaching A replaces it, so
// the third visit reads B alone and not A and B.
TEST_F(ConditionalLists, AttachedAtRunTimeTheyFireAfterTheVolumeOwnListsAndAReplacementTakesOver) {
  EXPECT_EQ(Visit(), (Texts{"enter", "exit"}));
  Click("Attach A");
  EXPECT_EQ(Visit(), (Texts{"enter", "A", "exit", "A"}));
  Click("Attach B");
  EXPECT_EQ(Visit(), (Texts{"enter", "B", "exit", "B"}));
  // Empties both directions at once. The attach after it shows that an emptied slot can be filled
  // again.
  Click("Detach");
  EXPECT_EQ(Visit(), (Texts{"enter", "exit"}));
  Click("Attach A");
  EXPECT_EQ(Visit(), (Texts{"enter", "A", "exit", "A"}));
}

TEST_F(ConditionalLists, OneDirectionAloneAndADestroyedListAreKeptApart) {
  auto* volume = t.Object("Volume").GetComponent<triggers::TriggerEvents>();
  // Attached directly to the exit side only, so B must not appear after "enter".
  volume->AddOnExitConditionalEvent(t.Object("B").GetComponent<triggers::ConditionalTriggerEvents>());
  EXPECT_EQ(Visit(), (Texts{"enter", "exit", "B"}));
  // Puts A in both directions and so replaces B on the exit side. Once A is destroyed, both slots
  // refer to something that is gone: they are skipped without an error, and B does not come back.
  Click("Attach A");
  DestroyImmediate(t.Object("A"));
  EXPECT_EQ(Visit(), (Texts{"enter", "exit"}));
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

// Two "Player" tags, and an enter list that strips the visitor of its collider
// at once: the volume must not look at the destroyed collider for the second tag.
TEST(TriggerEventsLife, AnEnterListThatDestroysTheVisitorColliderEndsTheLoop) {
  TestEngine t;
  // The GenerateColliders sits on the visitor itself, so the call in the enter list strips the
  // very collider the volume is still handling.
  t.Load(VolumeScene(R"(, { "type": "TriggerEvents", "fields": { "TriggerTags": ["Player", "Player"],
      "OnTriggerEnterEvent": [ )" + Say("enter") + R"(, { "target": "@/Player#GenerateColliders", "call": "RemoveColliders" } ],
      "OnTriggerExitEvent": [ )" + Say("exit") + " ] } }",
                     ", " + Visitor("Player", "Player", false, R"(, { "type": "GenerateColliders" })")));
  t.Frames(2, Clock::kFixedStep);
  t.log().Clear();
  MoveIn(t, "Player");
  // Two matching tags would normally give two texts. The count stays at 1 because the collider is
  // gone after the first.
  EXPECT_EQ(t.log().Count("enter"), 1u);
  EXPECT_EQ(t.Object("Player").GetComponent<Collider>(), nullptr);
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
  // The body now moves without a collider, and that must not set off another entry.
  MoveOut(t, "Player");
  EXPECT_EQ(t.log().Count("enter"), 1u);
}

}  // namespace
