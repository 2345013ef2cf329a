// Button clicks: the conditions under which a touch or a scripted click acts,
// which widget a touch at a point reaches, and the order of its calls.
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "support/Testing.h"
#include "UiScenes.h"

using namespace platform;
using testing_support::TestEngine;
using ui_test::At;
using ui_test::LoggingButton;

namespace {

// Canvas (group Outer) > Panel (group Inner) > Button (with an image), and a
// full-screen label over it all that lets touches through.
std::string GatedScene() {
  // The button covers x 540..740 and y 320..400, so its centre is (640, 360), the point the test
  // touches. Caption comes after Panel and so lies on top of it.
  return R"({ "scene": "Gated", "objects": [
    { "name": "Log", "components": [ { "type": "Text" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ], "children": [
      { "name": "Panel", "components": [ { "type": "CanvasGroup" } ], "children": [
        { "name": "Button", "components": [ )" + At(540, 320, 200, 80) + R"(, { "type": "Image" }, )" +
         LoggingButton("Button") + R"( ] } ] },
      { "name": "Caption", "components": [ { "type": "Text", "fields": { "text": "over everything" } } ] } ] } ] })";
}

// One row of the table: change is applied to the freshly loaded scene, and clicks says whether the
// button should then respond, to a touch and to Click() alike.
struct Gate {
  const char* what;
  std::function<void(TestEngine&)> change;
  bool clicks;
};

// The group is dereferenced unchecked, so path must name an object that has a CanvasGroup.
CanvasGroup& Group(TestEngine& t, const char* path) { return *t.Object(path).GetComponent<CanvasGroup>(); }

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Gate. It
// makes a failure show the row's description.
void PrintTo(const Gate& g, std::ostream* os) { *os << g.what; }

class ButtonGate : public ::testing::TestWithParam<Gate> {};

// Each row is checked by two routes, first a touch at the button's centre and then Click() from
// code, and both must give the row's answer. The counter is a run-time listener while the Log text
// comes from a call configured in the scene, so both kinds of click handler are covered.
TEST_P(ButtonGate, TouchAndScriptedClickAgree) {
  const Gate& gate = GetParam();
  TestEngine t;
  t.Load(GatedScene());
  gate.change(t);
  // Taken after the change, so object and component must be found even when they are inactive or
  // disabled.
  auto& button = *t.Object("Canvas/Panel/Button").GetComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  auto& ui = t.engine().GetService<UiInput>();

  const PointerHit hit = ui.PointerClick({640, 360});
  EXPECT_EQ(hit.clicked, gate.clicks);
  EXPECT_EQ(clicks, gate.clicks ? 1 : 0);
  // Click() uses no screen point, yet it is refused in the rows where blocksRaycasts is off, and
  // IsInteractable() is false there too. Code that clicks a button this way is bound by the same
  // conditions as a touch.
  EXPECT_EQ(button.Click(), gate.clicks);
  EXPECT_EQ(button.IsInteractable(), gate.clicks);
  // The counter runs on from the touch: 1 after PointerClick, 2 after Click(). In a refusing row
  // it stays 0 through both.
  EXPECT_EQ(clicks, gate.clicks ? 2 : 0);
  EXPECT_EQ(t.Object("Log").GetComponent<Text>()->text, gate.clicks ? "Button" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonGate,
    ::testing::Values(
        Gate{"as loaded", [](TestEngine&) {}, true},
        Gate{"object inactive", [](TestEngine& t) { t.Object("Canvas/Panel/Button").SetActive(false); }, false},
        Gate{"parent inactive", [](TestEngine& t) { t.Object("Canvas/Panel").SetActive(false); }, false},
        Gate{"button disabled",
             [](TestEngine& t) { t.Object("Canvas/Panel/Button").GetComponent<Button>()->SetEnabled(false); }, false},
        Gate{"not interactable",
             [](TestEngine& t) { t.Object("Canvas/Panel/Button").GetComponent<Button>()->interactable = false; },
             false},
        Gate{"inner group not interactable", [](TestEngine& t) { Group(t, "Canvas/Panel").interactable = false; },
             false},
        Gate{"outer group not interactable", [](TestEngine& t) { Group(t, "Canvas").interactable = false; }, false},
        Gate{"inner group lets touches through", [](TestEngine& t) { Group(t, "Canvas/Panel").blocksRaycasts = false; },
             false},
        Gate{"outer group lets touches through", [](TestEngine& t) { Group(t, "Canvas").blocksRaycasts = false; },
             false},
        Gate{"inner group ignores a closed outer one",
             [](TestEngine& t) {
               // The inner group stops the search upwards, so the closed outer group is not
               // consulted and the button still responds.
               Group(t, "Canvas").interactable = false;
               Group(t, "Canvas/Panel").ignoreParentGroups = true;
             },
             true},
        Gate{"a disabled group has no say",
             [](TestEngine& t) {
               // Closed first and then disabled: the group's interactable is still false, but a
               // disabled group is passed over as if it were not there.
               Group(t, "Canvas/Panel").interactable = false;
               Group(t, "Canvas/Panel").SetEnabled(false);
             },
             true},
        Gate{"a transparent group still takes touches", [](TestEngine& t) { Group(t, "Canvas").alpha = 0; }, true}),
    [](const ::testing::TestParamInfo<Gate>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "as
      // loaded" becomes as_loaded. Names must also be unique within the suite, so two descriptions
      // may not differ in punctuation alone. The cast is needed because isalnum is undefined for
      // negative char values.
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Buttons and panels laid out side by side on two canvases; each button
// writes its name into "Log" when clicked.
const char* kBoard = R"({ "scene": "Board", "objects": [
  { "name": "Log", "components": [ { "type": "Text" } ] },
  { "name": "High", "components": [ { "type": "Canvas", "fields": { "sortOrder": 5 } } ], "children": [
    { "name": "Top", "components": [ UI_AT_100_400, { "type": "Image" }, BUTTON_Top ] } ] },
  { "name": "Low", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Under", "components": [ UI_AT_100_400, { "type": "Image" }, BUTTON_Under ] },
    { "name": "Back", "components": [ UI_AT_100_100, BUTTON_Back ] },
    { "name": "Front", "components": [ UI_AT_100_100, BUTTON_Front ] },
    { "name": "Hidden", "components": [ UI_AT_700_100, BUTTON_Hidden ] },
    { "name": "Cover", "components": [ UI_COVER, { "type": "Image" } ] },
    { "name": "Through", "components": [ UI_AT_700_400, BUTTON_Through ] },
    { "name": "Glass", "components": [ UI_GLASS, { "type": "Image" },
        { "type": "CanvasGroup", "fields": { "blocksRaycasts": false } } ] },
    { "name": "Alive", "components": [ UI_AT_1000_100, BUTTON_Alive ] },
    { "name": "Dead", "components": [ UI_AT_1000_100, BUTTON_Dead_OFF ] },
    { "name": "Labelled", "components": [ UI_AT_1000_400, BUTTON_Labelled ], "children": [
      { "name": "Caption", "components": [ UI_CAPTION,
          { "type": "Text", "fields": { "text": "Go", "raycastTarget": true } } ] } ] } ] } ] })";

// Expands the placeholders in kBoard into component JSON. No key is contained in another, so the
// order of the put calls does not matter; a new key such as UI_AT_100_1000 would break that, since
// UI_AT_100_100 would match inside it.
std::string Board() {
  std::string s = kBoard;
  auto put = [&s](const std::string& key, const std::string& value) {
    // Each search starts again from the front, so a value that contained its own key would loop
    // for ever.
    for (std::size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
  };
  put("UI_AT_100_400", At(100, 400, 200, 100));
  put("UI_AT_100_100", At(100, 100, 200, 100));
  put("UI_AT_700_100", At(700, 100, 200, 100));
  put("UI_AT_700_400", At(700, 400, 200, 100));
  put("UI_AT_1000_100", At(1000, 100, 200, 100));
  put("UI_AT_1000_400", At(1000, 400, 200, 100));
  // Cover spans x 650..950 and y 50..250 and so encloses Hidden, at 700..900 by 100..200. Glass
  // encloses Through in the same way.
  put("UI_COVER", At(650, 50, 300, 200));
  put("UI_GLASS", At(650, 350, 300, 200));
  // Measured from the parent: inside Labelled at (1000, 400) the caption covers x 1050..1150 and y
  // 425..475, which holds the test point (1100, 450).
  put("UI_CAPTION", At(50, 25, 100, 50));
  // Dead keeps a configured call although it is locked, so a click that wrongly got through would
  // show up in the log.
  put("BUTTON_Dead_OFF",
      R"({ "type": "Button", "fields": { "interactable": false, "onClick": [ { "target": "@/Log#Text", "call": "SetText", "arg": "Dead" } ] } })");
  for (const char* name : {"Top", "Under", "Back", "Front", "Hidden", "Through", "Alive", "Labelled"})
    put(std::string("BUTTON_") + name, LoggingButton(name));
  return s;
}

// One touch and its expected outcome. The object it lands on and the button that logs can differ:
// a touch on Labelled's caption lands on "Caption" but logs "Labelled".
struct Touch {
  Vec2 point;
  const char* lands;   // object the touch stops at, "" for none
  bool clicked;
  const char* logged;  // the log after the touch
};

void PrintTo(const Touch& t, std::ostream* os) { *os << "(" << t.point.x << ", " << t.point.y << ")"; }

class TouchTarget : public ::testing::TestWithParam<Touch> {};

TEST_P(TouchTarget, TopmostCatcherKeepsTheTouch) {
  const Touch& touch = GetParam();
  TestEngine t;
  t.Load(Board());
  const PointerHit hit = t.engine().GetService<UiInput>().PointerClick(touch.point);
  // A touch that meets nothing leaves hit.object null, which is turned into "" so that the table
  // can state it as a name.
  EXPECT_EQ(hit.object ? hit.object->Name() : std::string(), touch.lands);
  EXPECT_EQ(hit.clicked, touch.clicked);
  EXPECT_EQ(t.Object("Log").GetComponent<Text>()->text, touch.logged);
}

// Front covers x 100..300, so a touch at x 100 is inside and one at x 300 is already outside.
// Alive and Dead share one rectangle, as do Back and Front, so those rows are decided by sibling
// order alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchTarget,
    ::testing::Values(
        // The later sibling lies on top.
        Touch{{150, 150}, "Front", true, "Front"},
        // A canvas of higher sort order lies on top although it comes first in the file.
        Touch{{150, 450}, "Top", true, "Top"},
        // An image over a button shields it.
        Touch{{800, 150}, "Cover", false, ""},
        // Unless its group lets touches through.
        Touch{{800, 450}, "Through", true, "Through"},
        // A button that does not respond still keeps the touch from the one below.
        Touch{{1100, 150}, "Dead", false, ""},
        // A touch on a button's own label reaches the button.
        Touch{{1100, 450}, "Caption", true, "Labelled"},
        // Rectangles include their top-left edge and exclude their bottom-right one.
        Touch{{100, 100}, "Front", true, "Front"}, Touch{{300, 150}, "", false, ""},
        Touch{{20, 20}, "", false, ""}));

TEST(ButtonTouch, TouchingAnObjectLandsOnWhatLiesOverIt) {
  TestEngine t;
  t.Load(Board());
  auto& ui = t.engine().GetService<UiInput>();
  // Cover encloses the whole of Hidden, so the touch lands on Cover wherever in Hidden it is
  // aimed.
  EXPECT_EQ(ui.Touch(t.Object("Low/Hidden")).object, &t.Object("Low/Cover"));
  const PointerHit hit = ui.Touch(t.Object("Low/Through"));
  EXPECT_TRUE(hit.clicked);
  // Glass lies over Through, but its group lets touches pass, so the button itself is reported as
  // the widget.
  EXPECT_EQ(hit.widget, t.Object("Low/Through").GetComponent<Button>());
}

TEST(ButtonTouch, QueuedTouchesArriveInTheNextInputPhase) {
  TestEngine t;
  t.Load(Board());
  auto& ui = t.engine().GetService<UiInput>();
  ui.QueueClick({150, 150});
  ui.QueueClick({150, 450});
  // A reference to the live text, so each listener reads what the log holds at the moment of its
  // own click.
  auto& log = t.Object("Log").GetComponent<Text>()->text;
  std::vector<std::string> seen;
  t.Object("Low/Front").GetComponent<Button>()->onClick.AddListener([&] { seen.push_back(log); });
  t.Object("High/Top").GetComponent<Button>()->onClick.AddListener([&] { seen.push_back(log); });
  // Queueing alone clicks nothing; the touches wait for a frame.
  EXPECT_EQ(log, "");
  t.Frames(1);
  // Each touch is carried through, configured call and listener, before the next begins. Otherwise
  // the first listener could already see "Top".
  EXPECT_EQ(seen, (std::vector<std::string>{"Front", "Top"}));
  t.Frames(1);
  // A second frame adds nothing, so the queue was emptied when its touches were delivered.
  EXPECT_EQ(seen.size(), 2u);
}

// The click list: calls configured in content first, then run-time listeners.
TEST(ButtonClick, ConfiguredCallsRunBeforeListenersAndSurviveRemoveAllListeners) {
  TestEngine t;
  t.Load(GatedScene());
  auto& button = *t.Object("Canvas/Panel/Button").GetComponent<Button>();
  auto& log = t.Object("Log").GetComponent<Text>()->text;
  std::vector<std::string> order;
  button.onClick.AddListener([&] { order.push_back("first listener saw " + log); });
  button.onClick.AddListener([&] { order.push_back("second listener"); });
  ASSERT_TRUE(button.Click());
  EXPECT_EQ(order, (std::vector<std::string>{"first listener saw Button", "second listener"}));

  button.onClick.RemoveAllListeners();
  // Both records are emptied first, so what they hold afterwards can only come from the second
  // click.
  log.clear();
  order.clear();
  ASSERT_TRUE(button.Click());
  EXPECT_EQ(log, "Button");
  EXPECT_TRUE(order.empty());
}

// Buttons driven by other buttons through calls in the scene, with no touch involved. Clicker's
// call clicks Target, and Target's own call then writes the log.
TEST(ButtonClick, ContentCanClickAndLockButtons) {
  TestEngine t;
  t.Load(R"({ "scene": "Ops", "objects": [
    { "name": "Log", "components": [ { "type": "Text" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Target", "components": [ { "type": "Button", "fields": { "onClick": [
          { "target": "@/Log#Text", "call": "SetText", "arg": "Target" } ] } } ] },
      { "name": "Clicker", "components": [ { "type": "Button", "fields": { "onClick": [
          { "target": "@/Canvas/Target#Button", "call": "Click" } ] } } ] },
      { "name": "Locker", "components": [ { "type": "Button", "fields": { "onClick": [
          { "target": "@/Canvas/Target#Button", "call": "SetInteractable", "arg": false } ] } } ] } ] } ] })");
  auto& log = t.Object("Log").GetComponent<Text>()->text;
  t.Object("Canvas/Clicker").GetComponent<Button>()->Click();
  EXPECT_EQ(log, "Target");
  log.clear();
  t.Object("Canvas/Locker").GetComponent<Button>()->Click();
  // Clicker still responds, but its call meets a Target that Locker has just locked, so Target's
  // click is refused and the log stays empty.
  t.Object("Canvas/Clicker").GetComponent<Button>()->Click();
  EXPECT_EQ(log, "");
}

}  // namespace
