// Which keys drive which named axes and buttons, as the player set them.
//
// In a settings or override file:
//   { "axes": { "Horizontal": { "negative": ["A", "Left"], "positive": ["D", "Right"] } },
//     "buttons": { "Jump": ["Space"], "Run": ["Left Shift"] } }
// Key names are SDL's ("A", "Space", "Left Shift", "Escape", "F1", "Keypad 8").
// An axis or button a file names replaces the default one; the rest stay.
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

struct Bindings {
  std::vector<KeyAxisBinding> axes;
  std::vector<KeyButtonBinding> buttons;

  // WASD and the arrows move, Space jumps, Shift runs, E is the action
  // button, Escape pauses.
  static Bindings Defaults();
};

// Applies the bindings of `json` over `out`; false with `error` naming the
// file and the JSON pointer (below `at`, where the bindings sit in the file)
// and `out` unchanged, when malformed.
bool ApplyBindings(const nlohmann::json& json, const std::string& file, Bindings& out, std::string& error,
                   const std::string& at = "");
// The JSON form of `bindings` (what ApplyBindings reads).
nlohmann::json BindingsToJson(const Bindings& bindings);

}  // namespace platform
