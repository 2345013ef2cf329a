// Test helpers: a headless engine with every type registered, a scene built
// from a JSON string, and frame stepping.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

namespace testing_support {

// The registry with every type of the engine and the game, and the test
// scenes' demo types; engine tests (built with ZUMBREL_TESTING_ENGINE_ONLY)
// get the engine's types and the engine-only demo types.
const platform::Registry& FullRegistry();

// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// While it lives, no file of this process may grow past `bytes` (writes fail
// with EFBIG, as on a full disk); works for root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long previous_ = 0;
  void (*previousHandler_)(int) = nullptr;
};

struct EngineOptions {
  std::string contentDir = ZUMBREL_CONTENT_DIR;
  std::string dataDir;  // empty: in memory
  std::uint64_t seed = 1;
};

// A headless engine; the log goes to memory only.
class TestEngine {
 public:
  explicit TestEngine(EngineOptions options = {});
  ~TestEngine();
  platform::Engine& engine() { return *engine_; }
  platform::LogCapture& log() { return log_; }
  // Builds a scene from JSON text, made live at once; fails the test on a content error.
  platform::Scene& Load(const std::string& json, platform::LoadMode mode = platform::LoadMode::Single);
  // Runs frames of 1/60 s (or dt).
  void Frames(int n, double dt = 1.0 / 60.0);
  void Seconds(double s, double dt = 1.0 / 60.0);
  // An object by path in the loaded scenes ("A/B").
  platform::GameObject& Object(const std::string& path);

 private:
  platform::LogCapture log_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
