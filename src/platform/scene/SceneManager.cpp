/*
 * Loads, activates, checks and unloads scenes. Text goes through Build, which makes objects that
 * are not live, and then either to Activate, which makes them live, or to CheckBuilt, which tests
 * them and tears them down. LoadAsync and UnloadAsync only queue work that Process carries out,
 * while LoadNow does the same steps in a single call. Objects are destroyed through the engine
 * before the scene that lists them is dropped.
 */
#include "platform/scene/SceneManager.h"

#include <filesystem>

#include "platform/content/ContentFile.h"
#include "platform/content/Registry.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
// Builds the name path from the root down: a "Lamp" under "Room" gives "Room/Lamp".
std::string ObjectPath(const GameObject& go) {
  const Transform* parent = go.Node().Parent();
  return parent ? ObjectPath(parent->Owner()) + "/" + go.Name() : go.Name();
}

// Runs the content rule of every component's type (and its bases) on `go` and below it.
void CheckRules(const Registry& registry, const GameObject& go, const std::string& file,
                std::vector<std::string>& problems) {
  for (const auto& owned : go.Components()) {
    const Component& c = *owned;
    // Looks up the component's dynamic type and climbs to its bases. A type without a rule is
    // passed over but its bases still run, and a type the registry does not find has no rules to
    // run.
    for (const TypeInfo* type = registry.FindComponent(typeid(c)); type; type = type->base) {
      if (!type->check) continue;
      std::vector<std::string> found;
      type->check(c, found);
      for (const std::string& f : found) problems.push_back(file + ": " + ObjectPath(go) + ": " + f);
    }
  }
  for (const Transform* child : go.Node().Children()) CheckRules(registry, child->Owner(), file, problems);
}
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  // Handle 0 belongs to the persistent scene, since nextHandle_ starts at 1. It is live from the
  // start and kept out of loaded_, so a Single load does not unload it.
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
  persistent_->live_ = true;
  persistent_->persistent_ = true;
  StructureChanged();
}

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Shutdown() {
  // Queued loads go first, then scenes from newest to oldest, and the persistent objects last. The
  // persistent scene itself stays, so a second call, such as the destructor's after an explicit
  // shutdown, finds it still there.
  pending_.clear();
  for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) {
    // A copy of the list, so that the walk holds even if destroying a root edits the scene's own
    // list.
    auto roots = (*it)->Roots();
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) engine_.DestroyImmediate(**r);
  }
  loaded_.clear();
  StructureChanged();
  active_ = nullptr;
  if (persistent_) {
    auto roots = persistent_->Roots();
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) engine_.DestroyImmediate(**r);
  }
}

std::string SceneManager::ScenePath(std::string_view name) const {
  if (name.empty() || name.size() > 200) return {};
  for (char c : name) {
    // Scene names select a file of the content folder and nothing else.
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return {};
  }
  // Two dots are refused anywhere in the name, so "a..b" gives an empty path too. An allowed name
  // such as "cave" becomes scenes/cave.json under the content folder.
  if (name == "." || name == ".." || name.find("..") != std::string_view::npos) return {};
  return (fs::path(engine_.Config().contentDir) / "scenes" / (std::string(name) + ".json")).string();
}

// Searches loaded_ only, so the persistent scene cannot be found, or unloaded, by name.
Scene* SceneManager::Find(std::string_view name) const {
  for (const auto& s : loaded_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

Scene& SceneManager::CreateEmpty(std::string name) {
  loaded_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++));
  Scene& s = *loaded_.back();
  s.live_ = true;
  StructureChanged();
  if (!active_) active_ = &s;
  return s;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(std::string_view name, LoadMode mode) {
  auto op = std::make_shared<SceneLoad>();
  op->sceneName = std::string(name);
  op->mode = mode;
  const std::string path = ScenePath(name);
  std::error_code ec;
  // With the error code overload, a file system error counts as a missing scene instead of
  // throwing.
  if (path.empty() || !fs::exists(path, ec)) {
    op->failed = true;
    op->isDone = true;
    op->error = "no scene \"" + std::string(name) + "\" in " + engine_.Config().contentDir + "/scenes";
    LogError("Scene load failed: " + op->error);
    return op;
  }
  if (RefusedCopy(name, mode, op->error)) {
    op->failed = true;
    op->isDone = true;
    return op;
  }
  pending_.push_back({op, nullptr, 0});
  return op;
}

bool SceneManager::UnloadAsync(std::string_view name) {
  Scene* s = Find(name);
  if (!s) return false;
  // Process tests this again, because several requests can pass here together: with A and B loaded
  // both are accepted, A is unloaded, and B then stays as the last scene.
  if (loaded_.size() <= 1) {
    LogWarning("The only loaded scene cannot be unloaded", s->Name());
    return false;
  }
  unloadRequests_.emplace_back(name);
  return true;
}

void SceneManager::Unload(Scene& s) {
  // Services hear of the unload while the scene's objects still exist.
  for (std::size_t i = 0; i < engine_.services_.size(); ++i) engine_.services_[i].service->OnSceneUnloading(s);
  auto roots = s.Roots();
  for (auto r = roots.rbegin(); r != roots.rend(); ++r) engine_.DestroyImmediate(**r);
  for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
    if (it->get() == &s) {
      loaded_.erase(it);
      StructureChanged();
      break;
    }
  // The scene loaded earliest among those left takes over as active.
  if (active_ == &s) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
}

std::unique_ptr<SceneFile> SceneManager::Build(std::string_view text, const std::string& file,
                                               std::string_view expectedName, std::string& error,
                                               std::vector<std::string>* warnings) {
  const Registry* reg = engine_.GetRegistry();
  if (!reg) throw std::logic_error("the engine has no type registry");
  SceneLoader loader(engine_, *reg, engine_.GetSettings(), file);
  // The handle is used up even when the build fails, so handles are unique but may have gaps.
  auto built = loader.Build(text, expectedName, nextHandle_++, error);
  if (!built) return built;  // the error says what matters
  for (const std::string& w : loader.Warnings()) {
    if (warnings) warnings->push_back(w);
    else LogWarning(w);
  }
  return built;
}

Scene* SceneManager::Activate(std::unique_ptr<Scene> scene, LoadMode mode) {
  // A Single load clears the old scenes only now, with the new one already built; a load that
  // fails to build therefore leaves them untouched.
  if (mode == LoadMode::Single) {
    while (!loaded_.empty()) Unload(*loaded_.back());
  }
  loaded_.push_back(std::move(scene));
  Scene* s = loaded_.back().get();
  if (mode == LoadMode::Single || !active_) active_ = s;
  // Must precede ActivateTree: GameObject::Live is false until the scene is live, and changes made
  // by the objects' moments would not reach the engine.
  s->live_ = true;
  StructureChanged();
  // Created and enabled, object by object in file order, before any first frame.
  auto roots = s->Roots();
  for (GameObject* go : roots) {
    if (handles::Resolve(go->Id()) != go) continue;  // destroyed by an earlier object's moment
    if (go->ActiveSelf()) engine_.ActivateTree(*go);
  }
  for (std::size_t i = 0; i < engine_.services_.size(); ++i) engine_.services_[i].service->OnSceneLoaded(*s);
  return s;
}

Scene* SceneManager::LoadNow(std::string_view jsonText, std::string_view fileLabel, LoadMode mode) {
  std::string error;
  auto file = Build(jsonText, std::string(fileLabel), {}, error);
  if (!file) {
    LogError(error);
    return nullptr;
  }
  return Activate(std::move(file->scene), mode);
}

bool SceneManager::RefusedCopy(std::string_view name, LoadMode mode, std::string& error) const {
  if (mode != LoadMode::Additive) return false;
  bool queued = false;
  // A queued load of either mode counts. When the scene is both queued and loaded, the message
  // says it is being loaded.
  for (const Pending& p : pending_) queued = queued || p.op->sceneName == name;
  if (!queued && !Find(name)) return false;
  error = "\"" + std::string(name) + "\" is already " + (queued ? "being loaded" : "loaded") +
          "; an additive load adds a scene that is not";
  LogError("Scene load refused: " + error);
  return true;
}

Scene* SceneManager::LoadNow(std::string_view name, LoadMode mode) {
  std::string refusal;
  // RefusedCopy has already logged the reason, so the text is not used here.
  if (RefusedCopy(name, mode, refusal)) return nullptr;
  const std::string path = ScenePath(name);
  std::string text;
  std::string error;
  if (path.empty()) {
    LogError("Scene load failed: no scene \"" + std::string(name) + "\"");
    return nullptr;
  }
  if (!ReadContentFile(path, text, error)) {
    LogError("Scene load failed: " + path + ": " + error);
    return nullptr;
  }
  auto file = Build(text, path, name, error);
  if (!file) {
    LogError(error);
    return nullptr;
  }
  return Activate(std::move(file->scene), mode);
}

// The content rules of a built, never-live file, which is then torn down;
// each broken rule is one line of `error`.
bool SceneManager::CheckBuilt(SceneFile& file, const std::string& path, std::string& error) {
  std::vector<std::string> problems;
  auto roots = file.scene->Roots();
  // Every root is checked before the first is destroyed, so a rule sees the whole scene. The
  // registry is not null here, as Build throws without one.
  for (GameObject* root : roots) CheckRules(*engine_.GetRegistry(), *root, path, problems);
  for (auto r = roots.rbegin(); r != roots.rend(); ++r) engine_.DestroyImmediate(**r);
  for (const std::string& p : problems) error += (error.empty() ? "" : "\n") + p;
  return problems.empty();
}

bool SceneManager::CheckFile(const std::string& path, std::string& error, std::vector<std::string>* warnings) {
  std::string text;
  if (!ReadContentFile(path, text, error)) {
    error = path + ": " + error;
    return false;
  }
  // The scene is expected to bear the file's name: "cave.json" must build as "cave".
  auto file = Build(text, path, fs::path(path).stem().string(), error, warnings);
  if (!file) return false;
  return CheckBuilt(*file, path, error);
}

bool SceneManager::CheckTemplate(const std::string& name, std::string& error, std::vector<std::string>* warnings) {
  const std::string path = (fs::path(engine_.Config().contentDir) / "templates" / (name + ".json")).string();
  // For a template "lamp" this is {"scene":"lamp","objects":[{"template":"lamp"}]}, so templates
  // go through the same build and rules as scenes.
  const Json doc = {{"scene", name}, {"objects", Json::array({Json{{"template", name}}})}};
  auto file = Build(doc.dump(), path, name, error, warnings);
  if (!file) return false;
  return CheckBuilt(*file, path, error);
}

// Each call does the unloads and then at most one stage of the first queued load. With A and B
// queued, calls one and two build and activate A, three and four B; if A fails to build, B starts
// on call two.
void SceneManager::Process() {
  for (const auto& name : unloadRequests_) {
    Scene* s = Find(name);
    if (s && loaded_.size() > 1) Unload(*s);
  }
  unloadRequests_.clear();
  if (pending_.empty()) return;
  // One load at a time, in request order.
  Pending& p = pending_.front();
  if (p.stage == 0) {
    const std::string path = ScenePath(p.op->sceneName);
    std::string text;
    std::string error;
    if (!ReadContentFile(path, text, error)) error = path + ": " + error;
    else p.built = Build(text, path, p.op->sceneName, error);
    // Covers both a failed read and a failed build, since either leaves built null. The failed
    // load leaves the queue so that the next one can move up.
    if (!p.built) {
      LogError(error);
      p.op->failed = true;
      p.op->error = error;
      p.op->isDone = true;
      pending_.erase(pending_.begin());
      return;
    }
    p.stage = 1;
    p.op->progress = 0.9f;
    return;
  }
  // Both are taken out of the entry before it is erased, and it is erased before Activate, whose
  // moments may queue further loads and so change pending_. Until Activate returns, the load still
  // shows progress 0.9 and is not done.
  auto op = p.op;
  auto built = std::move(p.built);
  pending_.erase(pending_.begin());
  Activate(std::move(built->scene), op->mode);
  op->progress = 1.0f;
  op->isDone = true;
}

}  // namespace platform
