// A key for an on-screen button: pressing the input button touches the
// widget at its centre, so the key obeys everything a finger does.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "support/Testing.h"
#include "UiScenes.h"

using namespace platform;
using testing_support::TestEngine;
using ui_test::At;

namespace {

std::string ShortcutScene() {
  return R"({ "scene": "Shortcut", "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Next", "components": [ )" + At(540, 320, 200, 80) + R"(, { "type": "Image" }, { "type": "Button" },
          { "type": "ButtonShortcut", "fields": { "button": "Jump" } } ] },
      { "name": "Cover", "active": false, "components": [ )" + At(0, 0, 1280, 720) + R"(, { "type": "Image" } ] } ] } ] })";
}

TEST(ButtonShortcut, TheKeyTouchesTheButtonOnlyWhereAFingerCould) {
  TestEngine t;
  t.Load(ShortcutScene());
  int clicks = 0;
  t.Object("Canvas/Next").GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  auto& input = t.engine().GetService<Input>().Script();
  const auto tap = [&] {
    input.Press("Jump");
    t.Frames(1);
    input.Release("Jump");
    t.Frames(1);
  };
  tap();
  EXPECT_EQ(clicks, 1);
  t.Frames(5);  // held or not pressed: nothing more
  EXPECT_EQ(clicks, 1);
  input.Press("Run");
  t.Frames(1);
  input.Release("Run");
  EXPECT_EQ(clicks, 1);  // another button
  t.Object("Canvas/Cover").SetActive(true);
  tap();
  EXPECT_EQ(clicks, 1);  // a panel over it shields it
  t.Object("Canvas/Cover").SetActive(false);
  t.Object("Canvas/Next").GetComponent<Button>()->interactable = false;
  tap();
  EXPECT_EQ(clicks, 1);
  t.Object("Canvas/Next").GetComponent<Button>()->interactable = true;
  tap();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
