// Animator controller files from any bytes: read or refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game_types.h"
#include "platform/animation/ControllerLoader.h"
#include "platform/content/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::Registry* registry = [] {
    auto* r = new platform::Registry();
    RegisterGameTypes(*r);
    return r;
  }();
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto controller = platform::ReadAnimatorController(text, "fuzz.json", *registry, error);
  if (!controller && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
