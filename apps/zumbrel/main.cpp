// zumbrel: the game in a window, or headless for tests, tools and CI.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "Options.h"
#include "WindowedGame.h"
#include "platform/content/Registry.h"
#include "platform/animation/ControllerLoader.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Settings.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "data/SaveInfo.h"
#include "game_types.h"
#include "platform/camera/CameraAxis.h"
#include "platform/input/Input.h"
#include "Autoplay.h"
#include "platform/engine/OpenUrl.h"
#include "platform/scene/SceneManager.h"
#include "platform/timeline/Timeline.h"

namespace {

namespace fs = std::filesystem;

void RegisterAll(platform::Registry& registry) {
  RegisterGameTypes(registry);
}

// Validates every content file; prints one line per error.
int CheckContent(const std::string& contentDir, const platform::Registry& registry) {
  int errors = 0;
  int files = 0;
  {
    // An absent settings.json is neither counted nor an error; only a file that exists and fails
    // to load is.
    platform::Settings settings;
    std::string error;
    const std::string path = contentDir + "/settings.json";
    std::error_code ec;
    if (fs::exists(path, ec)) {
      ++files;
      if (!settings.LoadFile(path, error)) {
        std::cerr << error << "\n";
        ++errors;
      }
    }
  }
  {
    // Adds one to the total for each message the check returns, whereas the other checks here add
    // one per failing file.
    const platform::ControllerCheck animators = platform::CheckAnimatorControllers(contentDir + "/animators", registry);
    files += animators.files;
    for (const auto& e : animators.errors) std::cerr << e << "\n";
    errors += static_cast<int>(animators.errors.size());
  }
  {
    std::vector<fs::path> timelines;
    std::error_code ec;
    // With the error code passed in, a missing timelines folder yields an empty iteration instead
    // of an exception, so the folder is optional.
    for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "timelines", ec))
      if (entry.path().extension() == ".json") timelines.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the printed errors in the same
    // order from run to run.
    std::sort(timelines.begin(), timelines.end());
    for (const auto& path : timelines) {
      ++files;
      std::string error;
      if (!platform::ReadTimelineFile(path.string(), error)) {
        std::cerr << error << "\n";
        ++errors;
      }
    }
  }
  // Silenced before the engine is built, so that its log lines do not mix with the findings, which
  // go to std::cerr directly. Switched back on before the summary.
  platform::logsink::SetStderr(false);
  platform::EngineConfig config;
  // The engine is given a pointer, so the caller's registry must outlive it.
  config.registry = &registry;
  config.contentDir = contentDir;
  platform::Engine engine(config);
  std::vector<fs::path> scenes;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "scenes", ec))
    if (entry.path().extension() == ".json") scenes.push_back(entry.path());
  std::sort(scenes.begin(), scenes.end());
  for (const auto& path : scenes) {
    ++files;
    std::string error;
    std::vector<std::string> warnings;
    if (!engine.Scenes().CheckFile(path.string(), error, &warnings)) {
      std::cerr << error << "\n";
      ++errors;
    }
    // Warnings are printed but leave the error count, and so the exit code, unchanged.
    for (const auto& w : warnings) std::cerr << "warning: " << w << "\n";
  }
  for (const std::string& name : platform::TemplateNames(contentDir)) {
    ++files;
    std::string error;
    if (!engine.Scenes().CheckTemplate(name, error)) {
      std::cerr << error << "\n";
      ++errors;
    }
  }
  platform::logsink::SetStderr(true);
  std::cout << files << " content files checked, " << errors << " with errors\n";
  // Without this, a wrong folder would pass: 0 files give 0 errors, which the last line turns into
  // exit code 0.
  if (files == 0) {
    std::cerr << "zumbrel: no content files in " << contentDir << " (settings.json, scenes/*.json, animators/*.json, timelines/*.json)\n";
    return 1;
  }
  return errors == 0 ? 0 : 1;
}

// Returns 2 for an input script that does not load, 1 for a scene that does not, and otherwise 0,
// whether the frames ran out or a quit was requested.
int RunHeadless(const app::Options& options, const platform::Registry& registry, const std::string& contentDir,
                const std::string& dataDir) {
  platform::Engine engine(app::EngineConfigFor(options, registry, contentDir, dataDir));
  // Orbit cameras read their input axes from the input layer.
  platform::SetAxisReader(&platform::Input::GetAxisRaw);
  std::string error;
  if (!options.inputScript.empty() && !app::LoadInputScript(engine, options.inputScript, error)) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  const std::string scene = options.scene.empty() ? app::DefaultScene(contentDir) : options.scene;
  if (!engine.Scenes().LoadNow(scene)) return 1;
  constexpr double kDt = 1.0 / 60.0;
  // 600 steps of 1/60 s, ten seconds of game time, when the options give no length.
  long long frames = 60 * 10;
  // A frame count wins over seconds. Seconds are rounded to the nearest frame, since the division
  // can land just below a whole number: 2.5 s gives 150 frames.
  if (options.frames) frames = *options.frames;
  else if (options.seconds) frames = static_cast<long long>(std::llround(*options.seconds / kDt));
  app::Autoplayer autoplayer;
  autoplayer.SkipCutscenes(options.skipCutscenes);
  // Drops any request raised before this point, scene loading included, which would otherwise end
  // the loop before its first step.
  platform::ClearQuitRequest();
  // Quit is tested between frames, so the frame that requests it still completes. A count of zero
  // or less runs no frame.
  for (long long i = 0; i < frames && !platform::QuitRequested(); ++i) {
    engine.Step(kDt);
    if (options.autoplay) autoplayer.Step();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << app::HelpText();
    return 0;
  }
  const std::string contentDir = options.contentDir.empty() ? ZUMBREL_DEFAULT_CONTENT : options.contentDir;
  platform::Registry registry;
  RegisterAll(registry);

  // Answered before the content and data folders are looked at, so a save can be inspected without
  // either.
  if (!options.saveInfo.empty()) return data::PrintSaveInfo(options.saveInfo, std::cout, std::cerr);
  if (!app::CheckContentFolder(contentDir, error)) {
    std::cerr << "zumbrel: " << error << "\n";
    return 2;
  }
  // Returns before the data folder is resolved and locked, so content can be checked while a game
  // is running.
  if (options.checkContent) return CheckContent(contentDir, registry);
  const std::string dataDir = platform::ResolveDataFolder(options.dataDir);
  if (dataDir.empty()) {
    std::cerr << "zumbrel: no usable data folder" << (options.dataDir.empty() ? "" : ": " + options.dataDir) << "\n";
    return 1;
  }
  // A second game on the same folder would write over the first one's
  // progress and read its files half-written: it does not start.
  platform::DataFolderLock lock;
  // The lock object lives until main returns, and so outlasts the whole run and the closing of the
  // log.
  switch (lock.Acquire(dataDir, error)) {
    case platform::DataFolderLock::Result::Held: break;
    case platform::DataFolderLock::Result::InUse:
      std::cerr << "zumbrel: " << error << "; close that game first, or start this one with another --data-dir\n";
      return 3;
    case platform::DataFolderLock::Result::Failed:
      std::cerr << "zumbrel: the data folder cannot be locked: " << error << "\n";
      return 1;
  }
  // Opened only once the lock is held, so a refused second game never touches the first one's log.
  // Failure here is reported but does not stop the game.
  if (!platform::logsink::OpenFile(dataDir + "/zumbrel.log", &error))
    std::cerr << "zumbrel: the log file " << dataDir << "/zumbrel.log cannot be written (" << error
              << "); the log goes to standard error only\n";
  const int code = options.headless ? RunHeadless(options, registry, contentDir, dataDir)
                                    : app::RunWindowed(options, registry, contentDir, dataDir);
  // The headless engine is local to RunHeadless and already destroyed here, so anything it logs
  // while shutting down comes before the file closes.
  platform::logsink::CloseFile();
  return code;
}
