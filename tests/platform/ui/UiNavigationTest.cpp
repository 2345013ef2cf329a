// Keyboard and controller navigation on small UI scenes: which scope the keys
// act on, how a focused slider steps, and how a touch hides the focus.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiNavigation.h"
#include "support/Testing.h"
#include "UiScenes.h"

using namespace platform;
using ui_test::At;
using ui_test::LoggingButton;

namespace {

struct Navigation : ::testing::Test {
  testing_support::TestEngine t;
  ScriptedInput& Keys() { return t.engine().GetService<Input>().Script(); }
  void Push(const char* axis, float value) {
    Keys().SetAxis(axis, value);
    t.Frames(1);
    Keys().SetAxis(axis, 0);
    t.Frames(1);
  }
  void Tap(const char* button) {
    Keys().Tap(button);
    t.Frames(2);
  }
  std::string Focused() {
    Selectable* s = t.engine().GetService<UiNavigation>().Focused();
    return s ? s->Owner().Name() : "";
  }
  std::string Logged() { return t.Object("Log").GetComponent<Text>()->text; }
};

// Two canvases: the lower one's dialog is above its buttons in the tree; the
// upper canvas (sort order 1) holds a panel that is off at first.
const char* kScene = R"({ "scene": "Nav", "objects": [
  { "name": "Log", "components": [ { "type": "Text" } ] },
  { "name": "Low", "components": [ { "type": "Canvas" },
      { "type": "FocusScope", "fields": { "onCancel": [ { "target": "@/Log#Text", "call": "SetText", "arg": "low back" } ] } } ],
    "children": [
      { "name": "A", "components": [ )" "%A%" R"(, )" "%LA%" R"( ] },
      { "name": "B", "components": [ )" "%B%" R"(, )" "%LB%" R"( ] },
      { "name": "Volume", "components": [ )" "%V%" R"(, { "type": "Slider", "fields": { "value": 0.5 } } ] } ] },
  { "name": "High", "components": [ { "type": "Canvas", "fields": { "sortOrder": 1 } } ],
    "children": [
      { "name": "Panel", "active": false, "components": [ )" "%P%" R"(,
          { "type": "FocusScope", "fields": { "firstSelected": "@/High/Panel/D#Button",
              "onCancel": [ { "target": "@/High/Panel", "call": "SetActive", "arg": false } ] } } ],
        "children": [
          { "name": "C", "components": [ )" "%C%" R"(, )" "%LC%" R"( ] },
          { "name": "D", "components": [ )" "%D%" R"(, )" "%LD%" R"( ] } ] } ] } ] })";

std::string NavScene() {
  std::string s = kScene;
  auto put = [&](const std::string& key, const std::string& value) {
    const std::string k = "%" + key + "%";
    s.replace(s.find(k), k.size(), value);
  };
  put("A", At(100, 100, 200, 60));
  put("LA", LoggingButton("A"));
  put("B", At(100, 300, 200, 60));
  put("LB", LoggingButton("B"));
  put("V", At(100, 500, 300, 30));
  put("P", At(0, 0, 1280, 720));
  put("C", At(500, 100, 200, 60));
  put("LC", LoggingButton("C"));
  put("D", At(800, 100, 200, 60));
  put("LD", LoggingButton("D"));
  return s;
}

}  // namespace

TEST_F(Navigation, TheTopmostScopeTakesTheKeysAndGivesThemBackWhenItCloses) {
  t.Load(NavScene());
  t.Frames(1);
  EXPECT_EQ(Focused(), "A");
  Push("Vertical", -1);  // shows the focus
  Push("Vertical", -1);
  EXPECT_EQ(Focused(), "B");
  Tap("Submit");
  EXPECT_EQ(Logged(), "B");
  // The panel on the higher canvas opens: its first selected widget takes the
  // focus, and the lower canvas's buttons are out of reach.
  t.Object("High/Panel").SetActive(true);
  t.Frames(1);
  EXPECT_EQ(Focused(), "D");
  Push("Horizontal", -1);
  EXPECT_EQ(Focused(), "C");
  Push("Horizontal", -1);
  Push("Vertical", 1);
  EXPECT_EQ(Focused(), "C") << "nothing of the panel lies that way";
  Tap("Cancel");
  EXPECT_FALSE(t.Object("High/Panel").ActiveSelf());
  EXPECT_EQ(Logged(), "B") << "only the panel's cancel ran";
  EXPECT_EQ(Focused(), "B") << "the screen below has its focus back";
  Tap("Pause");
  EXPECT_EQ(Logged(), "low back");
}

TEST_F(Navigation, ArrowsStepAFocusedSliderAndEnterLeavesIt) {
  t.Load(NavScene());
  t.Frames(1);
  Push("Vertical", -1);
  Push("Vertical", -1);
  Push("Vertical", -1);
  ASSERT_EQ(Focused(), "Volume");
  Slider& volume = *t.Object("Low/Volume").GetComponent<Slider>();
  Push("Horizontal", 1);
  EXPECT_FLOAT_EQ(volume.Value(), 0.55f);
  for (int k = 0; k < 15; ++k) Push("Horizontal", -1);
  EXPECT_FLOAT_EQ(volume.Value(), 0) << "held at its minimum";
  Tap("Submit");
  EXPECT_FLOAT_EQ(volume.Value(), 0) << "not pressed in its middle";
}

TEST_F(Navigation, ATouchMovesTheFocusAndHidesItUntilTheNextKey) {
  t.Load(NavScene());
  t.Frames(1);
  auto& navigation = t.engine().GetService<UiNavigation>();
  Push("Vertical", -1);
  EXPECT_TRUE(navigation.FocusVisible());
  ASSERT_TRUE(t.engine().GetService<UiInput>().Touch(t.Object("Low/B")).clicked);
  EXPECT_EQ(Focused(), "B");
  EXPECT_FALSE(navigation.FocusVisible());
  Push("Vertical", 1);
  EXPECT_EQ(Focused(), "B") << "the first key only shows where the focus is";
  EXPECT_TRUE(navigation.FocusVisible());
  // A widget that stops responding loses the focus; the next key moves on from where it was.
  t.Object("Low/B").GetComponent<Selectable>()->SetInteractable(false);
  EXPECT_EQ(Focused(), "");
  Tap("Submit");
  EXPECT_EQ(Logged(), "B") << "the earlier touch; Enter pressed nothing unseen";
  EXPECT_EQ(Focused(), "A");
}
