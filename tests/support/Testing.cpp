/*
 * Builds and drives the headless engines that tests run in. Each TestEngine is given the one
 * shared registry, then loads scene JSON, steps frames and looks up objects by path. A scene that
 * fails to load and a path that matches nothing both end in an exception, so callers use the
 * returned references without a check. The two guards change the disk or the process in their
 * constructors and undo it in their destructors; the file size limit and the stderr log switch act
 * on the whole process.
 */
#include "support/Testing.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <random>

#include "support/DemoTypes.h"
#ifdef ZUMBREL_TESTING_ENGINE_ONLY
#include "platform/register_types.h"
#else
#include "game_types.h"
#include "support/HubDemo.h"
#endif

namespace testing_support {

const platform::Registry& FullRegistry() {
  // Filled once, on the first call, and never deleted, so the pointer kept in an engine's config
  // stays valid even during static destruction.
  static platform::Registry* registry = [] {
    auto* r = new platform::Registry();
#ifdef ZUMBREL_TESTING_ENGINE_ONLY
    platform::register_types(*r);
#else
    RegisterGameTypes(*r);
    RegisterHubDemoTypes(*r);
#endif
    RegisterDemoTypes(*r);
    return r;
  }();
  return *registry;
}

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("zumbrel-test-" + std::to_string(rd()));
    std::error_code ec;
    // An existing folder makes this return false, and the loop draws another number, so two tests
    // never share a folder.
    if (std::filesystem::create_directory(p, ec)) {
      path_ = p.string();
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  // Without this, growing a file past the limit ends the process.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  // Reading first keeps the hard limit as it was; only the soft one is lowered, so it can be
  // raised again without privileges.
  getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_;
  setrlimit(RLIMIT_FSIZE, &limit);
  // Must follow the limit's restoration: with the default handler back too early, an oversized
  // write would still end the process.
  std::signal(SIGXFSZ, previousHandler_);
}

TestEngine::TestEngine(EngineOptions options) {
  platform::logsink::SetStderr(false);
  platform::EngineConfig config;
  config.registry = &FullRegistry();
  config.contentDir = options.contentDir;
  config.dataDir = options.dataDir;
  config.seed = options.seed;
  engine_ = std::make_unique<platform::Engine>(std::move(config));
}

TestEngine::~TestEngine() { engine_.reset(); }

platform::Scene& TestEngine::Load(const std::string& json, platform::LoadMode mode) {
  platform::Scene* s = engine_->Scenes().LoadNow(json, "test scene", mode);
  if (!s) {
    std::string errors;
    for (const auto& e : log_.Entries())
      if (e.level == platform::LogLevel::Error) errors += e.text + "\n";
    // Records the log's errors as a test failure; the throw then ends the test, since there is no
    // scene to return.
    ADD_FAILURE() << "scene did not load:\n" << errors;
    throw std::runtime_error("scene did not load");
  }
  return *s;
}

void TestEngine::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine_->Step(dt);
}

void TestEngine::Seconds(double s, double dt) {
  // Rounds to the nearest frame, so 1.1 s at 1/60 s gives 66 frames even if the division lands
  // just below 66.
  const int n = static_cast<int>(s / dt + 0.5);
  Frames(n, dt);
}

platform::GameObject& TestEngine::Object(const std::string& path) {
  for (const auto& s : engine_->Scenes().Loaded())
    if (auto* go = s->FindPath(path)) return *go;
  if (auto* go = engine_->Scenes().Persistent().FindPath(path)) return *go;
  throw std::runtime_error("no object " + path);
}

}  // namespace testing_support
