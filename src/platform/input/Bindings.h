// Which keys drive which named axes and buttons, as the player set them.
//
// In a settings or override file:
//   { "axes": { "Horizontal": { "negative": ["A", "Left"], "positive": ["D", "Right"] } },
//     "buttons": { "Jump": ["Space"], "Run": ["Left Shift"] },
//     "pad": { "Jump": ["a"], "Pause": ["start"] } }
// Key names are SDL's ("A", "Space", "Left Shift", "Escape", "F1", "Keypad 8");
// game-controller buttons are SDL's too, by position on the pad ("a" south,
// "b" east, "x" west, "y" north, "start", "back", "leftshoulder", "dpup").
// An axis or button a file names replaces the default one; the rest stay.
//
// Besides the game's own buttons, the menus read "Submit" (press the focused
// button), "Cancel" (go back) and "Pause" (open or close the pause panel; in
// a menu it goes back too).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace platform {

struct KeyAxisBinding {
  std::string axis;
  std::vector<int> negative;  // SDL scancodes
  std::vector<int> positive;
};

struct KeyButtonBinding {
  std::string button;
  std::vector<int> keys;
};

// Game-controller buttons that hold a named button.
struct PadButtonBinding {
  std::string button;
  std::vector<int> padButtons;  // SDL game-controller buttons
};

struct Bindings {
  std::vector<KeyAxisBinding> axes;
  std::vector<KeyButtonBinding> buttons;
  std::vector<PadButtonBinding> pad;

  // WASD and the arrows move, Space jumps, Shift runs, E is the action
  // button, Escape (or the phone's back key) pauses and goes back, Enter
  // presses. On a controller south jumps and presses, east runs and goes
  // back, west and north are the action button and start pauses.
  static Bindings Defaults();
};

// What a player reads for a key ("Space", "Left Shift") or a controller
// button ("A", "Start", "LB"); "None" for an unknown one.
std::string KeyLabel(int scancode);
// The scancode of a key by its SDL name ("Escape"), 0 when unknown.
int KeyCode(const char* name);
std::string PadButtonLabel(int padButton);

// Applies the bindings of `json` over `out`; false with `error` naming the
// file and the JSON pointer (below `at`, where the bindings sit in the file)
// and `out` unchanged, when malformed.
bool ApplyBindings(const nlohmann::json& json, const std::string& file, Bindings& out, std::string& error,
                   const std::string& at = "");
// The JSON form of `bindings` (what ApplyBindings reads).
nlohmann::json BindingsToJson(const Bindings& bindings);

}  // namespace platform
