#include "missions/Scene_Changer.h"

#include <string>

#include "data/PrefKeys.h"
#include "platform/log/Log.h"

namespace missions {

platform::Ref<Scene_Changer> Scene_Changer::instance;

void Scene_Changer::OnFirstFrame() { instance = this; }

void Scene_Changer::Task_checker() {
  for (const auto& task : Tasks)
    if (platform::GameObject* t = task.Get()) t->SetActive(false);
  const int index = data::Task.Get();
  const int count = static_cast<int>(Tasks.size());
  if (index >= 0 && index < count) {
    Tasks[static_cast<std::size_t>(index)]->SetActive(true);
    return;
  }
  // A stored number from another build of the scene, say: the mission is
  // still played, with its first variant, rather than with none.
  std::string text = "Task_checker on " + Owner().Name() + ": the stored Task " + std::to_string(index) +
                     " is outside Tasks (" + std::to_string(count) + " variants)";
  if (count == 0) {
    platform::LogError(text + "; no variant is shown");
    return;
  }
  platform::LogError(text + "; showing Tasks[0]");
  Tasks.front()->SetActive(true);
}

}  // namespace missions
