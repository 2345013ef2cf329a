// Scene files from any bytes: the loader either builds the scene or reports
// one content error; it never crashes, leaks or leaves half a scene behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "game_types.h"
#include "platform/scene/SceneManager.h"

namespace {
const platform::Registry& Types() {
  static platform::Registry* registry = [] {
    auto* r = new platform::Registry();
    RegisterGameTypes(*r);
    return r;
  }();
  return *registry;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::logsink::SetStderr(false);
  platform::EngineConfig config;
  config.registry = &Types();
  platform::Engine engine(config);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (engine.Scenes().LoadNow(text, "fuzz.json")) {
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);
  }
  return 0;
}
