// The shipped settings screen (the main menu's and the pause panel's): it
// shows the player's settings, applies each change at once, writes it to the
// player's settings file, rebinds a key or controller button by the next
// press, and copes with a settings file that cannot be read.
#include <gtest/gtest.h>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/AudioMixer.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "platform/prefs/LiveSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "support/Testing.h"
#include "ui/SettingsScreen.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Opens the shipped settings screen on a TestEngine with its own data directory and follows each
// change to where it should arrive: the row's label, the live settings, the mixer or input
// devices, and settings.json. Screen wraps the common start, from loading the main menu to
// touching its Settings button, and feeds raw key or controller presses to a row that waits for a
// new binding. Changes take effect at once, but the tests run a frame before they read the file.
// Tests that attach their own DeviceInput detach it again before it goes out of scope.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A missing file reads as empty text, which does not parse: the exception then fails the test
// instead of yielding an empty object.
nlohmann::json FileJson(const std::string& path) { return nlohmann::json::parse(Read(path)); }

// Returns a reference into b, so b must outlive the result. An unknown name throws, which keeps it
// distinct from a button with no keys.
const std::vector<int>& KeysOf(const Bindings& b, const std::string& button) {
  for (const auto& x : b.buttons)
    if (x.button == button) return x.keys;
  throw std::runtime_error("no button " + button);
}
// Controller buttons sit in a list of their own, so one name such as "Jump" can be found here and
// in KeysOf with different contents.
const std::vector<int>& PadOf(const Bindings& b, const std::string& button) {
  for (const auto& x : b.pad)
    if (x.button == button) return x.padButtons;
  throw std::runtime_error("no pad button " + button);
}
// Moving forward is not a button but the positive side of the Vertical axis, so its keys are
// looked up among the axes.
const std::vector<int>& Forward(const Bindings& b) {
  for (const auto& a : b.axes)
    if (a.axis == "Vertical") return a.positive;
  throw std::runtime_error("no axis Vertical");
}

// The main menu with its settings screen opened by its button.
struct Screen {
  TestEngine t;
  explicit Screen(const std::string& dataDir) : t(EngineOptions{.dataDir = dataDir}) {
    // Throws because googletest's ASSERT macros cannot be used in a constructor; the exception
    // fails the test just the same.
    if (!t.engine().Scenes().LoadNow("Main Menu")) throw std::runtime_error("no main menu");
    t.Frames(1);
    Touch("Canvas/Settings");
    t.Frames(1);
  }
  void Touch(const std::string& path) {
    // Goes through the touch handling instead of calling the button, and throws when nothing was
    // pressed, so a test cannot carry on with a screen that did not react.
    if (!t.engine().GetService<UiInput>().Touch(t.Object(path)).clicked) throw std::runtime_error("nothing pressed at " + path);
  }
  ui::SettingsScreen& Settings() { return *t.Object("Canvas/Settings Screen").GetComponent<ui::SettingsScreen>(); }
  std::string Label(const std::string& path) { return t.Object("Canvas/Settings Screen/" + path).GetComponent<Text>()->text; }
  // The player presses a key (or a controller button) on its device.
  void Press(RawPress press) {
    // Hands the press to Input as a device would report it; the frame after it lets the waiting
    // row take it up.
    t.engine().GetService<Input>().ReportPress(press);
    t.Frames(1);
  }
  LiveSettings& Live() { return t.engine().GetService<LiveSettings>(); }
};

RawPress Key(SDL_Scancode code) { return {RawPress::Device::Key, static_cast<int>(code)}; }
RawPress Pad(SDL_GameControllerButton b) { return {RawPress::Device::PadButton, static_cast<int>(b)}; }

// Fills in just the type and the scancode; the rest of the event stays zero. For tests that feed a
// DeviceInput, where Press above goes straight to Input.
SDL_Event KeyDown(SDL_Scancode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  return e;
}

}  // namespace

TEST(SettingsScreen, ARebindingIsStoredAndUsedAfterARestart) {
  TempDir dir;
  {
    // Lives in its own block so that the first engine is gone before the second one opens the same
    // directory.
    Screen s(dir.Path());
    ASSERT_TRUE(s.t.Object("Canvas/Settings Screen").ActiveInHierarchy());
    EXPECT_EQ(s.Label("Controls/Jump/Key/Label"), "Space");
    s.Touch("Canvas/Settings Screen/Controls/Jump/Key");
    s.t.Frames(1);
    EXPECT_EQ(s.Label("Controls/Jump/Key/Label"), "Press a key");
    EXPECT_NE(s.Label("Hint").find("Escape keeps it"), std::string::npos);
    s.Press(Key(SDL_SCANCODE_J));
    EXPECT_EQ(s.Label("Controls/Jump/Key/Label"), "J");
    EXPECT_EQ(s.Label("Hint"), "");
    s.t.Frames(1);
    // Keys are stored by name, not by scancode number, and as a list, since a button can have more
    // than one.
    EXPECT_EQ(FileJson(dir.Path() + "/settings.json")["bindings"]["buttons"]["Jump"], nlohmann::json::array({"J"}));
  }
  // The game starts again: the window's devices take the stored bindings.
  TestEngine t{EngineOptions{.dataDir = dir.Path()}};
  t.Load(R"({"scene": "Empty", "objects": []})");
  auto& input = t.engine().GetService<Input>();
  // Starts from the defaults, where Space jumps, so that just the stored settings applied next can
  // explain why Space stops working.
  DeviceInput devices(input, Bindings::Defaults());
  devices.Apply(t.engine().GetService<LiveSettings>().Current());
  input.AddSource(devices);
  devices.HandleEvent(KeyDown(SDL_SCANCODE_SPACE));
  t.Frames(1);
  EXPECT_FALSE(Input::GetButton("Jump")) << "Space no longer jumps";
  devices.HandleEvent(KeyDown(SDL_SCANCODE_J));
  t.Frames(1);
  EXPECT_TRUE(Input::GetButton("Jump"));
  // The devices are destroyed before the engine, being declared after it, so Input has to let go
  // of them first.
  input.RemoveSource(devices);
}

TEST(SettingsScreen, AKeyAlreadyInUseSwapsAndEscapeOrTheWrongDeviceKeepTheBinding) {
  TempDir dir;
  Screen s(dir.Path());
  struct Case {
    const char* row;  // the button pressed
    RawPress press;
    const char* label;  // what the row shows afterwards
  };
  // The cases build on each other. Forward starts as W / Up; jump takes W and gives Space, which
  // makes it Space / Up; choosing Up then swaps the two into Up / Space.
  const Case cases[] = {
      // W moves forward: jump takes it and forward gets jump's Space.
      {"Controls/Jump/Key", Key(SDL_SCANCODE_W), "W"},
      // Forward's own second key becomes its first.
      {"Controls/Move forward/Key", Key(SDL_SCANCODE_UP), "Up / Space"},
      // Escape keeps what was there; a controller button does not bind a key.
      {"Controls/Run/Key", Key(SDL_SCANCODE_ESCAPE), "Left Shift / Right Shift"},
      // A controller row takes a controller button: B runs, so run takes jump's A.
      {"Controls/Jump/Pad", Pad(SDL_CONTROLLER_BUTTON_B), "B"},
  };
  for (const Case& c : cases) {
    s.Touch(std::string("Canvas/Settings Screen/") + c.row);
    s.t.Frames(1);
    // The row must still be waiting after this key, or the B that follows would not be taken.
    if (std::string(c.row) == "Controls/Jump/Pad") s.Press(Key(SDL_SCANCODE_K));  // ignored: not a controller button
    s.Press(c.press);
    EXPECT_EQ(s.Label(std::string(c.row) + "/Label"), c.label) << c.row;
    // -1 means that no row is waiting for a press, and that holds after a kept binding as well as
    // after a new one.
    EXPECT_EQ(s.Settings().Waiting(), -1) << c.row;
  }
  const Bindings& b = s.Live().Current().bindings;
  EXPECT_EQ(KeysOf(b, "Jump"), std::vector<int>{SDL_SCANCODE_W});
  EXPECT_EQ(Forward(b), (std::vector<int>{SDL_SCANCODE_UP, SDL_SCANCODE_SPACE}));
  EXPECT_EQ(PadOf(b, "Jump"), std::vector<int>{SDL_CONTROLLER_BUTTON_B});
  EXPECT_EQ(PadOf(b, "Run"), std::vector<int>{SDL_CONTROLLER_BUTTON_A});
  EXPECT_EQ(s.Label("Controls/Run/Pad/Label"), "A");
  // Submit shares A with run after the swap: a button used by the menus does not count as a clash
  // with one used in play.
  EXPECT_EQ(PadOf(b, "Submit"), std::vector<int>{SDL_CONTROLLER_BUTTON_A}) << "the menus' own buttons stay";
  // While a row waits, Escape does not close the screen; afterwards it does.
  s.Touch("Canvas/Settings Screen/Controls/Action/Key");
  s.t.Frames(1);
  // A real Escape arrives twice, as the Cancel button and as a raw key. Both are sent within one
  // frame here to show that the waiting row uses up the press and the screen stays open.
  s.t.engine().GetService<Input>().Script().Tap("Cancel");
  s.Press(Key(SDL_SCANCODE_ESCAPE));
  s.t.Frames(2);
  EXPECT_TRUE(s.t.Object("Canvas/Settings Screen").ActiveSelf());
  s.t.engine().GetService<Input>().Script().Tap("Cancel");
  s.t.Frames(2);
  EXPECT_FALSE(s.t.Object("Canvas/Settings Screen").ActiveSelf());
}

TEST(SettingsScreen, ChangesApplyAtOnceAndResetGoesBackToTheDefaults) {
  TempDir dir;
  Screen s(dir.Path());
  auto& mixer = s.t.engine().GetService<AudioMixer>();
  auto& input = s.t.engine().GetService<Input>();
  // The window's devices follow the settings as they change.
  DeviceInput devices(input, Bindings::Defaults());
  // The callback holds devices by reference, so it has to be removed by this id before devices
  // goes away.
  const int id = s.Live().Listen([&](const PlayerSettings& p) { devices.Apply(p); });
  input.AddSource(devices);
  auto slider = [&](const char* row) { return s.t.Object(std::string("Canvas/Settings Screen/General/") + row + "/Slider").GetComponent<Slider>(); };

  // A touch at a quarter of the bar sets the master volume to a quarter.
  ASSERT_TRUE(s.t.engine().GetService<UiInput>().PointerClick(
      ScreenRectOf(slider("Master volume")->Owner(), s.t.engine().GetService<UiInput>().ScreenSize()).min +
      Vec2(55, 11)).clicked);
  // The tolerance is loose because this value comes from a position on the screen; the sliders
  // below are set to exact values.
  EXPECT_NEAR(mixer.BusVolumes().master, 0.25f, 0.01f);
  EXPECT_EQ(s.Label("General/Master volume/Value"), "25%");
  slider("Effects volume")->SetValue(0.6f);
  EXPECT_FLOAT_EQ(mixer.BusVolumes().effects, 0.6f);
  slider("Look sensitivity")->SetValue(2.2f);
  EXPECT_EQ(s.Label("General/Look sensitivity/Value"), "2.2");
  slider("HUD scale")->SetValue(1.5f);
  EXPECT_FLOAT_EQ(s.Live().Current().hudScale, 1.5f);
  EXPECT_EQ(s.Label("General/HUD scale/Value"), "150%");

  // Invert Y turns the mouse's look the other way.
  auto mouseUp = [&] {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    devices.HandleEvent(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    // SDL counts y downwards, so a negative yrel is a movement up.
    e.motion.yrel = -10;
    devices.HandleEvent(e);
    // Input picks up what the devices gathered when a frame runs, so the axis is read after it.
    s.t.Frames(1);
    return Input::GetAxisRaw("Mouse Y");
  };
  // Ten pixels give 1.0 at sensitivity 1, hence 2.2 here, and -2.2 once Invert Y is on.
  EXPECT_NEAR(mouseUp(), 2.2f, 1e-4f) << "ten pixels up at sensitivity 2.2";
  s.Touch("Canvas/Settings Screen/General/Invert Y/Toggle");
  EXPECT_TRUE(s.Live().Current().invertY);
  EXPECT_NEAR(mouseUp(), -2.2f, 1e-4f);

  s.t.Frames(1);
  const nlohmann::json written = FileJson(dir.Path() + "/settings.json");
  EXPECT_EQ(written["invertY"], true);
  // 1.5 has an exact binary form, so it can be compared directly after passing through a float;
  // 0.6 or 2.2 could not.
  EXPECT_EQ(written["hudScale"], 1.5);

  s.Touch("Canvas/Settings Screen/Reset");
  EXPECT_FLOAT_EQ(mixer.BusVolumes().master, 1);
  EXPECT_FALSE(s.Live().Current().invertY);
  EXPECT_EQ(s.Label("General/Master volume/Value"), "100%");
  EXPECT_FALSE(s.t.Object("Canvas/Settings Screen/General/Invert Y/Toggle").GetComponent<Toggle>()->isOn);
  // Back to 1.0 for the same ten pixels: both the sensitivity and the inversion were reset, and
  // the listener passed that on to the devices.
  EXPECT_NEAR(mouseUp(), 1.0f, 1e-4f);
  input.RemoveSource(devices);
  s.Live().Unlisten(id);
}

TEST(SettingsScreen, ALargeHudScaleGrowsTheMenusButTheScreenKeepsEveryButtonOnScreen) {
  TempDir dir;
  Screen s(dir.Path());
  auto& touch = s.t.engine().GetService<UiInput>();
  const Vec2 screen = touch.ScreenSize();
  // Measured at the normal scale, as the position that Back has to keep at every other scale.
  const Vec2 before = ScreenRectOf(s.t.Object("Canvas/Settings Screen/Back"), screen).Center();
  // One scale above normal and one below, so both growing and shrinking are covered.
  for (float scale : {2.5f, 0.5f}) {
    s.t.Object("Canvas/Settings Screen/General/HUD scale/Slider").GetComponent<Slider>()->SetValue(scale);
    touch.SetHudScale(s.Live().Current().hudScale);  // as the window does each frame
    const ScreenRect back = ScreenRectOf(s.t.Object("Canvas/Settings Screen/Back"), screen, scale);
    // The centre may move by half a unit at most, which shows that the settings screen does not
    // follow the scale it is setting.
    EXPECT_NEAR(back.Center().x, before.x, 0.5f) << scale;
    EXPECT_NEAR(back.Center().y, before.y, 0.5f) << scale;
    const ScreenRect play = ScreenRectOf(s.t.Object("Canvas/Play"), screen, scale);
    EXPECT_NE(play.size.x, ScreenRectOf(s.t.Object("Canvas/Play"), screen).size.x) << "the menu below does grow";
  }
  // The last scale, 0.5, is still in force, so this also shows that touches find Back where the
  // layout puts it.
  ASSERT_TRUE(touch.Touch(s.t.Object("Canvas/Settings Screen/Back")).clicked);
  EXPECT_FALSE(s.t.Object("Canvas/Settings Screen").ActiveSelf());
}

TEST(SettingsScreen, ABadSettingsFileIsKeptAsideAndTheScreenShowsTheDefaults) {
  TempDir dir;
  { std::ofstream(dir.Path() + "/settings.json") << R"({"masterVolume": 0.3, "bindings": {"buttons": {"Jump": ["Nope"]}}})"; }
  // The bad file has to be in place before this line, because the engine reads the settings as it
  // starts.
  Screen s(dir.Path());
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/settings.json.unreadable-1"));
  const auto warnings = s.t.log().Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // The path points at the exact entry: item 0 of the list for Jump.
  EXPECT_NE(warnings[0].find("settings.json: /bindings/buttons/Jump/0: unknown key \"Nope\""), std::string::npos) << warnings[0];
  // The file's masterVolume of 0.3 was valid, yet 100% is shown: one bad entry discards the whole
  // file, not just that entry.
  EXPECT_EQ(s.Label("General/Master volume/Value"), "100%");
  EXPECT_EQ(s.Label("Controls/Jump/Key/Label"), "Space");
  // The next change writes a good file; the player's old one stays aside.
  s.t.Object("Canvas/Settings Screen/General/Music volume/Slider").GetComponent<Slider>()->SetValue(0.5f);
  s.t.Frames(1);
  // 0.5 is exact in binary, so comparing it directly with the parsed number works.
  EXPECT_EQ(FileJson(dir.Path() + "/settings.json")["musicVolume"], 0.5);
  EXPECT_NE(Read(dir.Path() + "/settings.json.unreadable-1").find("Nope"), std::string::npos);
}

TEST(SettingsScreen, ThePausePanelOpensTheSameScreenOverTheStoppedGame) {
  TempDir dir;
  TestEngine t{EngineOptions{.dataDir = dir.Path()}};
  ASSERT_NE(t.engine().Scenes().LoadNow("Game Play"), nullptr);
  t.Seconds(2);  // the town's loading screen is gone
  auto& touch = t.engine().GetService<UiInput>();
  // No frame runs between these touches: each panel is open as soon as its button is pressed, even
  // with the game stopped.
  ASSERT_TRUE(touch.Touch(t.Object("HUD/Pause Button")).clicked);
  ASSERT_TRUE(touch.Touch(t.Object("HUD/Pause/Settings")).clicked);
  ASSERT_TRUE(t.Object("HUD/Settings Screen").ActiveInHierarchy());
  t.Object("HUD/Settings Screen/General/Music volume/Slider").GetComponent<Slider>()->SetValue(0.4f);
  // The pause panel's copy of the screen reaches the same mixer, and does so without a frame
  // having to pass.
  EXPECT_FLOAT_EQ(t.engine().GetService<AudioMixer>().BusVolumes().music, 0.4f);
  ASSERT_TRUE(touch.Touch(t.Object("HUD/Settings Screen/Back")).clicked);
  EXPECT_FALSE(t.Object("HUD/Settings Screen").ActiveSelf());
  EXPECT_TRUE(t.Object("HUD/Pause").ActiveSelf()) << "back on the pause panel";
}
