/*
 * Converts input bindings between JSON and SDL codes, supplies the default set and names keys and
 * pad buttons for display. Reading goes through ApplyBindings, whose helpers throw a Fail carrying
 * the path of the bad value; it is caught there and turned into one error line. Writing uses SDL's
 * own names, the same ones the readers look up, while the label functions return display text that
 * is not meant to be read back.
 */
#include "platform/input/Bindings.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

namespace {

// A name SDL does not know becomes SDL_SCANCODE_UNKNOWN (0) without an error, unlike in ReadKeys.
int Key(const char* name) { return static_cast<int>(SDL_GetScancodeFromName(name)); }

// The pointer is relative to the bindings object; ApplyBindings puts the caller's prefix in front.
struct Fail {
  std::string pointer, message;
};

std::vector<int> ReadKeys(const nlohmann::json& j, const std::string& ptr) {
  if (!j.is_array()) throw Fail{ptr, "expected an array of key names"};
  std::vector<int> keys;
  for (std::size_t i = 0; i < j.size(); ++i) {
    // The index makes the error exact: a bad second key for Jump is reported at "/buttons/Jump/1".
    const std::string at = ptr + "/" + std::to_string(i);
    if (!j[i].is_string()) throw Fail{at, "expected a key name"};
    const std::string name = j[i].get<std::string>();
    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) throw Fail{at, "unknown key \"" + name + "\" (keys are named like A, Space, Left Shift, Up)"};
    keys.push_back(static_cast<int>(code));
  }
  return keys;
}

// Names are SDL's mapping strings, such as "leftshoulder", not the "LB" that PadButtonLabel shows.
std::vector<int> ReadPadButtons(const nlohmann::json& j, const std::string& ptr) {
  if (!j.is_array()) throw Fail{ptr, "expected an array of controller button names"};
  std::vector<int> buttons;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string at = ptr + "/" + std::to_string(i);
    if (!j[i].is_string()) throw Fail{at, "expected a controller button name"};
    const std::string name = j[i].get<std::string>();
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID)
      throw Fail{at, "unknown controller button \"" + name + "\" (buttons are named a, b, x, y, start, back, leftshoulder, dpup)"};
    buttons.push_back(static_cast<int>(b));
  }
  return buttons;
}

// A code SDL has no string for is left out of the array.
nlohmann::json PadNames(const std::vector<int>& buttons) {
  nlohmann::json out = nlohmann::json::array();
  for (int b : buttons)
    if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b))) out.push_back(name);
  return out;
}

nlohmann::json KeyNames(const std::vector<int>& keys) {
  nlohmann::json out = nlohmann::json::array();
  for (int k : keys) out.push_back(SDL_GetScancodeName(static_cast<SDL_Scancode>(k)));
  return out;
}

}  // namespace

Bindings Bindings::Defaults() {
  Bindings b;
  // The first key list is the negative side, the second the positive.
  b.axes.push_back({"Horizontal", {Key("A"), Key("Left")}, {Key("D"), Key("Right")}});
  b.axes.push_back({"Vertical", {Key("S"), Key("Down")}, {Key("W"), Key("Up")}});
  b.buttons.push_back({"Jump", {Key("Space")}});
  b.buttons.push_back({"Run", {Key("Left Shift"), Key("Right Shift")}});
  b.buttons.push_back({"Action", {Key("E")}});
  // Keys may serve several actions: Escape is both Pause and Cancel, as pad A is both Jump and
  // Submit.
  b.buttons.push_back({"Pause", {Key("Escape"), Key("AC Back")}});
  b.buttons.push_back({"Submit", {Key("Return"), Key("Keypad Enter")}});
  b.buttons.push_back({"Cancel", {Key("Escape"), Key("AC Back")}});
  b.pad.push_back({"Jump", {SDL_CONTROLLER_BUTTON_A}});
  b.pad.push_back({"Run", {SDL_CONTROLLER_BUTTON_B}});
  b.pad.push_back({"Action", {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y}});
  b.pad.push_back({"Pause", {SDL_CONTROLLER_BUTTON_START}});
  b.pad.push_back({"Submit", {SDL_CONTROLLER_BUTTON_A}});
  b.pad.push_back({"Cancel", {SDL_CONTROLLER_BUTTON_B}});
  return b;
}

bool ApplyBindings(const nlohmann::json& j, const std::string& file, Bindings& out, std::string& error,
                   const std::string& at) {
  try {
    if (!j.is_object()) throw Fail{"", "expected an object with \"axes\", \"buttons\" and \"pad\""};
    // Edits go to a copy of the current bindings, so whatever the JSON does not mention keeps its
    // value, and a failure halfway leaves `out` untouched.
    Bindings b = out;
    for (const auto& [key, value] : j.items()) {
      if (key == "axes") {
        if (!value.is_object()) throw Fail{"/axes", "expected an object of axis names"};
        for (const auto& item : value.items()) {
          const std::string axis = item.key();
          const auto& sides = item.value();
          const std::string ptr = "/axes/" + axis;
          if (!sides.is_object()) throw Fail{ptr, "expected {\"negative\": [...], \"positive\": [...]}"};
          // Both sides start empty and the result replaces the whole axis: giving only "positive"
          // for Horizontal clears its negative keys.
          KeyAxisBinding binding{axis, {}, {}};
          for (const auto& [side, keys] : sides.items()) {
            if (side == "negative") binding.negative = ReadKeys(keys, ptr + "/negative");
            else if (side == "positive") binding.positive = ReadKeys(keys, ptr + "/positive");
            else throw Fail{ptr + "/" + side, "unknown field (expected negative, positive)"};
          }
          auto found = std::find_if(b.axes.begin(), b.axes.end(), [&](const KeyAxisBinding& a) { return a.axis == axis; });
          if (found != b.axes.end()) *found = binding;
          else b.axes.push_back(binding);
        }
      } else if (key == "buttons") {
        if (!value.is_object()) throw Fail{"/buttons", "expected an object of button names"};
        for (const auto& item : value.items()) {
          const std::string button = item.key();
          const auto& keys = item.value();
          // An empty array is valid and leaves the button with no keys.
          KeyButtonBinding binding{button, ReadKeys(keys, "/buttons/" + button)};
          auto found =
              std::find_if(b.buttons.begin(), b.buttons.end(), [&](const KeyButtonBinding& x) { return x.button == button; });
          if (found != b.buttons.end()) *found = binding;
          else b.buttons.push_back(binding);
        }
      } else if (key == "pad") {
        if (!value.is_object()) throw Fail{"/pad", "expected an object of button names"};
        for (const auto& item : value.items()) {
          const std::string button = item.key();
          PadButtonBinding binding{button, ReadPadButtons(item.value(), "/pad/" + button)};
          auto found = std::find_if(b.pad.begin(), b.pad.end(), [&](const PadButtonBinding& x) { return x.button == button; });
          if (found != b.pad.end()) *found = binding;
          else b.pad.push_back(binding);
        }
      } else {
        // Unknown sections are refused, so a misspelt "button" is reported instead of being
        // ignored.
        throw Fail{"/" + key, "unknown field (expected axes, buttons, pad)"};
      }
    }
    // The only write to `out`, reached once every section has been read.
    out = std::move(b);
    return true;
  } catch (const Fail& f) {
    // With `at` "/input" and a pointer "/axes/Horizontal" the message names
    // "/input/axes/Horizontal"; when both are empty it shows "/". Only Fail is caught, so other
    // exceptions pass through to the caller.
    const std::string pointer = at + f.pointer;
    error = file + ": " + (pointer.empty() ? "/" : pointer) + ": " + f.message;
    return false;
  }
}

nlohmann::json BindingsToJson(const Bindings& bindings) {
  nlohmann::json j;
  // Creating the sections first keeps an empty one as {}; left null, it would be refused by
  // ApplyBindings, which expects objects.
  j["axes"] = nlohmann::json::object();
  j["buttons"] = nlohmann::json::object();
  j["pad"] = nlohmann::json::object();
  // Entries are keyed by name, so of two bindings with the same name the later one is written.
  for (const auto& p : bindings.pad) j["pad"][p.button] = PadNames(p.padButtons);
  for (const auto& a : bindings.axes) j["axes"][a.axis] = {{"negative", KeyNames(a.negative)}, {"positive", KeyNames(a.positive)}};
  for (const auto& b : bindings.buttons) j["buttons"][b.button] = KeyNames(b.keys);
  return j;
}

std::string KeyLabel(int scancode) {
  if (scancode == SDL_SCANCODE_AC_BACK) return "Back";  // the phone's back key
  const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  // SDL returns an empty string for a code without a name, hence the test of the first character.
  return name && *name ? name : "None";
}

// Lets other code reach the file-local lookup, with the same 0 for an unknown name.
int KeyCode(const char* name) { return Key(name); }

std::string PadButtonLabel(int padButton) {
  switch (static_cast<SDL_GameControllerButton>(padButton)) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "L3";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "R3";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "D-pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "D-pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "D-pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "D-pad right";
    default: break;
  }
  // Buttons without a label above fall back to SDL's mapping string, and codes it cannot name read
  // "None".
  const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(padButton));
  return name ? name : "None";
}

}  // namespace platform
