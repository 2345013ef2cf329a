// The player's settings file and binding overrides in the data folder: read,
// written atomically, and a bad file kept aside with the defaults used.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs/PlayerSettings.h"
#include "support/Testing.h"

using namespace platform;

namespace {
// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call loads it. An existing file is replaced.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
bool Exists(const std::string& path) { return std::filesystem::exists(path); }
// Returns the first binding with this name, or null if there is none. The pointer leads into b, so
// with a temporary it may be used only within the same statement.
const KeyButtonBinding* Button(const Bindings& b, const std::string& name) {
  for (const auto& x : b.buttons)
    if (x.button == name) return &x;
  return nullptr;
}
}  // namespace

TEST(PlayerSettings, WhatIsSavedIsReadBack) {
  testing_support::TempDir dir;
  PlayerSettings s;
  s.windowWidth = 1920;
  s.fullscreen = true;
  s.vsync = false;
  s.musicVolume = 0.25f;
  s.lookSensitivity = 2.5f;
  s.invertY = true;
  s.hudScale = 1.5f;
  s.showAds = false;
  s.bindings.buttons[0].keys = {static_cast<int>(SDL_SCANCODE_J)};
  s.bindings.pad[0].padButtons = {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_DPAD_UP};
  ASSERT_TRUE(s.Save(dir.Path()));
  const PlayerSettings back = PlayerSettings::Load(dir.Path());
  EXPECT_EQ(back.windowWidth, 1920);
  // Never set above: a field left alone comes back with its default.
  EXPECT_EQ(back.windowHeight, 720);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_FALSE(back.vsync);
  EXPECT_FLOAT_EQ(back.musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(back.lookSensitivity, 2.5f);
  EXPECT_TRUE(back.invertY);
  EXPECT_FLOAT_EQ(back.hudScale, 1.5f);
  EXPECT_FALSE(back.showAds);
  // Ads are shown by default, so the false read back above must have come from the file.
  EXPECT_TRUE(PlayerSettings{}.showAds);
  // Stops the test here if the button is missing, since the next line dereferences the result.
  ASSERT_NE(Button(back.bindings, s.bindings.buttons[0].button), nullptr);
  EXPECT_EQ(Button(back.bindings, s.bindings.buttons[0].button)->keys, std::vector<int>{SDL_SCANCODE_J});
  ASSERT_EQ(back.bindings.pad[0].button, s.bindings.pad[0].button);
  EXPECT_EQ(back.bindings.pad[0].padButtons, (std::vector<int>{SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_DPAD_UP}));
}

TEST(PlayerSettings, ABadFileNamesTheFieldAndChangesNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The path in a message leads to the exact value, with array positions counted from 0, and "/"
  // alone stands for the whole document. 1e999 is too large for a double and so is refused as not
  // JSON.
  const Case cases[] = {
      {R"({"masterVolume": 2})", "s.json: /masterVolume: expected a number from 0"},
      {R"({"vsync": "yes"})", "s.json: /vsync: expected true or false"},
      {R"({"showAds": 0})", "s.json: /showAds: expected true or false"},
      {R"({"windowWidth": 0})", "s.json: /windowWidth: expected a number from 1"},
      {R"({"volume": 1})", "s.json: /volume: unknown setting"},
      {R"({"bindings": {"buttons": {"Jump": ["Nope"]}}})", "s.json: /bindings/buttons/Jump/0: unknown key \"Nope\""},
      {R"({"bindings": {"axes": {"Horizontal": {"left": ["A"]}}}})", "s.json: /bindings/axes/Horizontal/left: unknown field"},
      {R"({"bindings": {"buttons": {"Jump": "Space"}}})", "s.json: /bindings/buttons/Jump: expected an array of key names"},
      {R"({"hudScale": 1e999})", "s.json: not JSON"},
      {R"({"bindings": {"pad": {"Jump": ["z"]}}})", "s.json: /bindings/pad/Jump/0: unknown controller button \"z\""},
      {R"({"bindings": {"pad": {"Jump": "a"}}})", "s.json: /bindings/pad/Jump: expected an array of controller button names"},
      {R"([])", "s.json: /: expected an object"},
  };
  for (const Case& c : cases) {
    PlayerSettings s;
    std::string error;
    EXPECT_FALSE(ReadPlayerSettings("s.json", c.text, s, error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It lets the expected texts stop early, as "expected a number from 0" does.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    // The settings were fresh before the call, so the defaults must still stand after the failure.
    EXPECT_FLOAT_EQ(s.masterVolume, 1);
    EXPECT_EQ(s.bindings.buttons.size(), Bindings::Defaults().buttons.size());
  }
}

TEST(PlayerSettings, AnUnreadableSettingsFileIsKeptAsideAndTheDefaultsUsed) {
  testing_support::TestEngine t;  // captures the log
  testing_support::TempDir dir;
  // The volume is valid and only "fullscreen" is wrong. The volume of 1 expected below shows that
  // the good field is not taken from a bad file.
  Write(dir.Path() + "/settings.json", R"({"masterVolume": 0.5, "fullscreen": 3})");
  const PlayerSettings s = PlayerSettings::Load(dir.Path());
  EXPECT_FLOAT_EQ(s.masterVolume, 1);
  EXPECT_FALSE(s.fullscreen);
  // The file is moved, not copied: the old name is gone and the text lives on under the numbered
  // one.
  EXPECT_FALSE(Exists(dir.Path() + "/settings.json"));
  EXPECT_TRUE(Exists(dir.Path() + "/settings.json.unreadable-1"));
  EXPECT_EQ(t.log().Texts(LogLevel::Warning).size(), 1u);
  // Writes a new settings.json under the name that has just become free.
  ASSERT_TRUE(s.Save(dir.Path()));
  EXPECT_TRUE(Exists(dir.Path() + "/settings.json.unreadable-1")) << "the player's old file is never overwritten";
}

TEST(PlayerSettings, ABadBindingOverrideFileIsKeptAsideAndTheDefaultBindingsUsed) {
  testing_support::TestEngine t;
  testing_support::TempDir dir;
  // This file is valid and only the override below is bad, yet the Jump key set here is lost too:
  // all bindings go back to the defaults, while invertY is kept.
  Write(dir.Path() + "/settings.json", R"({"bindings": {"buttons": {"Jump": ["K"]}}, "invertY": true})");
  Write(dir.Path() + "/bindings.json", R"({"buttons": {"Run": ["Shift Key That Is Not"]}})");
  const PlayerSettings s = PlayerSettings::Load(dir.Path());
  EXPECT_TRUE(s.invertY) << "the rest of the settings stand";
  EXPECT_EQ(Button(s.bindings, "Jump")->keys, Button(Bindings::Defaults(), "Jump")->keys);
  EXPECT_TRUE(Exists(dir.Path() + "/bindings.json.unreadable-1"));
  const auto warnings = t.log().Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("bindings.json: /buttons/Run/0: unknown key"), std::string::npos) << warnings[0];

  // The bad override was moved aside, so the name is free again. settings.json was not touched and
  // still binds Jump to K, which now shows through because the override names only Run.
  Write(dir.Path() + "/bindings.json", R"({"buttons": {"Run": ["R"]}})");
  const PlayerSettings good = PlayerSettings::Load(dir.Path());
  EXPECT_EQ(Button(good.bindings, "Run")->keys, std::vector<int>{SDL_SCANCODE_R});
  EXPECT_EQ(Button(good.bindings, "Jump")->keys, std::vector<int>{SDL_SCANCODE_K}) << "settings' own bindings below the override";
}
