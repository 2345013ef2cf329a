// Scene loading: asynchronous single and additive loads with progress, the
// active scene, unload requests, and the persistent scene of objects kept
// across loads.
//
// A load is requested in one frame, built at the end of the next (progress
// 0.9) and made live at the end of the one after (created/enabled moments
// run, progress 1, done); so a load always spans at least one frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Scene.h"

namespace platform {

class Engine;
struct SceneFile;

enum class LoadMode { Single, Additive };

struct SceneLoad {
  std::string sceneName;
  LoadMode mode = LoadMode::Single;
  float progress = 0;
  bool isDone = false;
  bool failed = false;
  std::string error;  // why a failed load failed
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Queues a load of content/scenes/NAME.json. The result is never null; a
  // name that is not a scene of the content folder, or an additive load of a
  // scene already loaded or queued, fails at once.
  std::shared_ptr<SceneLoad> LoadAsync(std::string_view name, LoadMode mode = LoadMode::Single);
  // Loads from JSON text now, as the final step of a load would (tests, tools).
  Scene* LoadNow(std::string_view jsonText, std::string_view fileLabel, LoadMode mode = LoadMode::Single);
  // Loads a named scene now; null and a logged error on failure.
  Scene* LoadNow(std::string_view name, LoadMode mode = LoadMode::Single);
  // Queues an unload; the only loaded scene is never unloaded (false then).
  bool UnloadAsync(std::string_view name);

  Scene* Active() const { return active_; }
  void SetActive(Scene* s) { active_ = s; }
  Scene* Find(std::string_view name) const;
  // Loaded scenes in load order (the persistent scene not included).
  const std::vector<std::unique_ptr<Scene>>& Loaded() const { return loaded_; }
  Scene& Persistent() { return *persistent_; }
  // An empty scene to build into by hand (tests, tools); becomes active if none is.
  Scene& CreateEmpty(std::string name);
  bool Busy() const { return !pending_.empty(); }

  // End-of-frame work: advance queued loads and unloads.
  void Process();
  // Destroys every scene and object (engine shutdown).
  void Shutdown();

  // Builds a scene file without making it live, runs the registered types'
  // content rules on it, then drops it; false with the content error (or the
  // rules' problems, one line each) when the file is wrong. Warnings go to
  // `warnings`, or to the log when it is null.
  bool CheckFile(const std::string& path, std::string& error, std::vector<std::string>* warnings = nullptr);
  // Builds content/templates/NAME.json alone, as the one object of a scene, and tears it down.
  bool CheckTemplate(const std::string& name, std::string& error, std::vector<std::string>* warnings = nullptr);

  // Path of a scene file; empty when the name is not allowed.
  std::string ScenePath(std::string_view name) const;

 private:
  struct Pending {
    std::shared_ptr<SceneLoad> op;
    std::unique_ptr<SceneFile> built;
    int stage = 0;  // 0 requested, 1 built
  };
  void Unload(Scene& s);
  // A scene that loads itself additively (or two that load each other) would
  // add copies without end, so an additive load of a loaded or queued scene
  // is refused: true, with the logged error, then.
  bool RefusedCopy(std::string_view name, LoadMode mode, std::string& error) const;
  // Reads a scene file's text into objects that are not live yet.
  bool CheckBuilt(SceneFile& file, const std::string& path, std::string& error);
  std::unique_ptr<SceneFile> Build(std::string_view text, const std::string& file, std::string_view expectedName,
                                   std::string& error, std::vector<std::string>* warnings = nullptr);
  // Makes a built scene live: created/enabled moments in file order, then the services hear of it.
  Scene* Activate(std::unique_ptr<Scene> scene, LoadMode mode);

  Engine& engine_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<std::string> unloadRequests_;
  int nextHandle_ = 1;
};

}  // namespace platform
