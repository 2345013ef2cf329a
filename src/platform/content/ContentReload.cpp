#include "platform/content/ContentReload.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
// Frames after the restart in which the scene's start-up may still place the
// player: the first-frame moments of the restarted scene and of the scenes it
// loads additively, which arrive a frame or two later.
constexpr int kSettleFrames = 3;
}  // namespace

bool ContentReload::Reload(Engine& engine, MaterialLibrary& materials, std::string& error) {
  SceneManager& scenes = engine.Scenes();
  if (scenes.Loaded().empty()) {
    error = "no scene is running";
    return false;
  }
  std::vector<std::string> names;
  for (const auto& scene : scenes.Loaded()) names.push_back(scene->Name());
  for (const std::string& name : names) {
    const std::string path = scenes.ScenePath(name);
    if (path.empty()) continue;  // built by hand, not from a file
    if (!scenes.CheckFile(path, error)) return false;
  }
  if (!materials.Reload(error)) return false;

  pending_.reset();
  if (GameObject* player = FindWithTag("Player"); player && player->ActiveInHierarchy())
    pending_ = Placement{player->Node().Position(), player->Node().Rotation()};
  if (!scenes.LoadNow(names.front())) {
    error = names.front() + ": the scene does not load; see the log";
    pending_.reset();
    return false;
  }
  framesLeft_ = kSettleFrames;
  AfterFrame();
  Log("Reloaded " + names.front());
  return true;
}

void ContentReload::AfterFrame() {
  if (!pending_) return;
  if (GameObject* player = FindWithTag("Player"); player && player->ActiveInHierarchy())
    player->Node().SetPositionAndRotation(pending_->position, pending_->rotation);
  if (--framesLeft_ <= 0) pending_.reset();
}

}  // namespace platform
