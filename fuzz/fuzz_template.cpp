// Template files from any bytes: a scene that instantiates the template
// (twice, once with overrides) either builds or reports one content error;
// it never crashes, leaks or leaves half a scene behind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_types.h"
#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

namespace {

namespace fs = std::filesystem;

const platform::Registry& Types() {
  static platform::Registry* registry = [] {
    auto* r = new platform::Registry();
    RegisterGameTypes(*r);
    return r;
  }();
  return *registry;
}

// A content folder of this process: a few layers and tags, and the template under test.
const fs::path& Content() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("zumbrel-fuzz-template-" + std::to_string(getpid()));
    fs::create_directories(d / "templates");
    std::ofstream(d / "settings.json") << R"({"layers": {"0": "Default", "9": "Ground", "13": "Obstacle"}, "tags": ["Player"]})";
    std::ofstream(d / "templates" / "inner.json") << R"({"object": {"name": "Inner", "children": [{"name": "Part"}]}})";
    return d;
  }();
  return dir;
}

const char* kScene = R"({"scene": "Fuzz", "objects": [
  {"name": "One", "template": "fuzzed"},
  {"name": "Two", "template": "fuzzed", "position": [1, 0, 0],
   "overrides": {"Part/position": [0, 1, 0], "#Animator/startState": "Idle", "Model#MeshRenderer/materials": ["Red"]}}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::logsink::SetStderr(false);
  std::ofstream(Content() / "templates" / "fuzzed.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::EngineConfig config;
  config.registry = &Types();
  config.contentDir = Content().string();
  platform::Engine engine(config);
  if (engine.Scenes().LoadNow(kScene, "fuzz.json")) {
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);
  }
  return 0;
}
