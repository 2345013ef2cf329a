// The player's settings file from any bytes: read whole, or refused with a
// message naming the file and leaving the settings as they were; what was
// read writes out as a file that reads back the same. Never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/Bindings.h"
#include "platform/prefs/PlayerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::PlayerSettings s;
  std::string error;
  if (!platform::ReadPlayerSettings("settings.json", text, s, error)) {
    if (error.rfind("settings.json: ", 0) != 0) __builtin_trap();  // errors name the file
    if (s.masterVolume != 1 || s.windowWidth != 1280) __builtin_trap();  // and change nothing
    return 0;
  }
  if (!(s.masterVolume >= 0 && s.masterVolume <= 1) || !(s.hudScale >= 0.25f && s.hudScale <= 4)) __builtin_trap();
  // The bindings read write out as JSON that reads back to the same bindings.
  platform::Bindings again = platform::Bindings::Defaults();
  if (!platform::ApplyBindings(platform::BindingsToJson(s.bindings), "again", again, error)) __builtin_trap();
  if (platform::BindingsToJson(again) != platform::BindingsToJson(s.bindings)) __builtin_trap();
  return 0;
}
