/*
 * Turns the settings struct into JSON and back, checking each value on the way in. Load starts
 * from the defaults, lays settings.json over them and then bindings.json over the bindings, so the
 * second file wins where both name a binding. A file whose content is refused is renamed out of
 * the way and loading goes on. Save writes everything, bindings included, into settings.json
 * alone.
 */
#include "platform/prefs/PlayerSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/prefs/AtomicFile.h"

namespace platform {

namespace {

// Thrown by the checks below and caught in ReadPlayerSettings, which puts the file name in front.
// An empty pointer means the document's root and is shown as "/".
struct Fail {
  std::string pointer, message;
};

float Number(const nlohmann::json& j, const std::string& ptr, float lo, float hi) {
  if (!j.is_number()) throw Fail{ptr, "expected a number"};
  const double v = j.get<double>();
  // Both limits are allowed. The test runs on the double, before the value is narrowed to float.
  if (!std::isfinite(v) || v < lo || v > hi)
    throw Fail{ptr, "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi)};
  return static_cast<float>(v);
}
bool Flag(const nlohmann::json& j, const std::string& ptr) {
  if (!j.is_boolean()) throw Fail{ptr, "expected true or false"};
  return j.get<bool>();
}

// The text of a file; false when there is none.
bool ReadText(const std::string& path, std::string& out) {
  std::error_code ec;
  // With the error code overload, a path that cannot be examined gives false instead of an
  // exception, and Load then treats it like a missing file.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return static_cast<bool>(in);
}

}  // namespace

bool ReadPlayerSettings(const std::string& file, const std::string& text, PlayerSettings& out, std::string& error) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    error = file + ": not JSON: " + e.what();
    return false;
  }
  try {
    if (!j.is_object()) throw Fail{"", "expected an object"};
    // Works on a copy that replaces out only after every key has passed, so a bad key late in the
    // text changes nothing. Keys absent from the text keep the value out came with.
    PlayerSettings s = out;
    for (const auto& [key, value] : j.items()) {
      const std::string ptr = "/" + key;
      // The range is checked before the cast, which cuts off a fraction: 1280.7 becomes 1280, and
      // 0.5 is refused rather than becoming 0.
      if (key == "windowWidth") s.windowWidth = static_cast<int>(Number(value, ptr, 1, 16384));
      else if (key == "windowHeight") s.windowHeight = static_cast<int>(Number(value, ptr, 1, 16384));
      else if (key == "fullscreen") s.fullscreen = Flag(value, ptr);
      else if (key == "vsync") s.vsync = Flag(value, ptr);
      else if (key == "masterVolume") s.masterVolume = Number(value, ptr, 0, 1);
      else if (key == "musicVolume") s.musicVolume = Number(value, ptr, 0, 1);
      else if (key == "effectsVolume") s.effectsVolume = Number(value, ptr, 0, 1);
      else if (key == "lookSensitivity") s.lookSensitivity = Number(value, ptr, 0.01f, 100);
      else if (key == "invertY") s.invertY = Flag(value, ptr);
      else if (key == "hudScale") s.hudScale = Number(value, ptr, 0.25f, 4);
      else if (key == "showAds") s.showAds = Flag(value, ptr);
      else if (key == "bindings") {
        if (!ApplyBindings(value, file, s.bindings, error, "/bindings")) return false;
      } else {
        // One unknown key refuses the whole text. A key added to Save must therefore be accepted
        // here as well, or the next Load would set the file aside.
        throw Fail{ptr, "unknown setting (expected windowWidth, windowHeight, fullscreen, vsync, masterVolume, "
                        "musicVolume, effectsVolume, lookSensitivity, invertY, hudScale, showAds, bindings)"};
      }
    }
    out = std::move(s);
    return true;
  } catch (const Fail& f) {
    error = file + ": " + (f.pointer.empty() ? "/" : f.pointer) + ": " + f.message;
    return false;
  }
}

PlayerSettings PlayerSettings::Load(const std::string& dataDir) {
  PlayerSettings s;
  if (dataDir.empty()) return s;
  std::string text, error;
  const std::string path = dataDir + "/settings.json";
  // When the text is refused s still holds the defaults, so nothing needs to be undone here.
  if (ReadText(path, text) && !ReadPlayerSettings(path, text, s, error)) {
    const std::string kept = KeepAside(path);
    LogWarning(error + "; kept as " + kept + ", the defaults are used", "settings");
  }
  const std::string overrides = dataDir + "/bindings.json";
  if (ReadText(overrides, text)) {
    nlohmann::json j;
    bool ok = true;
    try {
      j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
      error = overrides + ": not JSON: " + e.what();
      ok = false;
    }
    if (ok) ok = ApplyBindings(j, overrides, s.bindings, error);
    if (!ok) {
      const std::string kept = KeepAside(overrides);
      LogWarning(error + "; kept as " + kept + ", the default bindings are used", "settings");
      // Resets the whole set, including bindings that settings.json had supplied, so no partly
      // applied overrides can remain.
      s.bindings = Bindings::Defaults();
    }
  }
  return s;
}

bool PlayerSettings::Save(const std::string& dataDir) const {
  // Without a data folder nothing is written or logged; the caller only sees false.
  if (dataDir.empty()) return false;
  nlohmann::json j{{"windowWidth", windowWidth}, {"windowHeight", windowHeight}, {"fullscreen", fullscreen},
                   {"vsync", vsync}, {"masterVolume", masterVolume}, {"musicVolume", musicVolume},
                   {"effectsVolume", effectsVolume}, {"lookSensitivity", lookSensitivity}, {"invertY", invertY},
                   {"hudScale", hudScale}, {"showAds", showAds}, {"bindings", BindingsToJson(bindings)}};
  std::string error;
  if (!WriteFileAtomically(dataDir + "/settings.json", j.dump(2) + "\n", &error)) {
    LogError(dataDir + "/settings.json: cannot be written: " + error);
    return false;
  }
  return true;
}

}  // namespace platform
