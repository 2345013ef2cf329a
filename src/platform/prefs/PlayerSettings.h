// The player's own settings, kept in the data folder as settings.json
// (written atomically, like prefs.json): window size, fullscreen, vsync,
// volumes, look sensitivity, invert Y, HUD scale, whether ads are shown and
// key bindings. A
// bindings.json beside it overrides single bindings. A file that cannot be
// read is kept aside (NAME.unreadable-N) and the defaults are used.
#pragma once

#include <string>

#include "platform/input/Bindings.h"

namespace platform {

struct PlayerSettings {
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool vsync = true;
  float masterVolume = 1;
  float musicVolume = 1;
  float effectsVolume = 1;
  float lookSensitivity = 1;
  bool invertY = false;
  float hudScale = 1;
  // Off: the game shows no ads (the ad provider becomes "none").
  bool showAds = true;
  Bindings bindings = Bindings::Defaults();

  // Reads settings.json and bindings.json from `dataDir` (missing files
  // give the defaults); problems are logged as warnings naming the file.
  static PlayerSettings Load(const std::string& dataDir);
  // Writes settings.json; false (and a logged error) when it cannot.
  bool Save(const std::string& dataDir) const;
};

// Reads settings text over `out`; false with `error` naming the file and the
// JSON pointer, `out` unchanged.
bool ReadPlayerSettings(const std::string& file, const std::string& text, PlayerSettings& out, std::string& error);

}  // namespace platform
