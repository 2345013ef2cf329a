// Shows the one task variant of a mission chosen by the stored "Task".
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace missions {

class Scene_Changer : public platform::Behaviour {
 public:
  // Set on its first frame.
  static platform::Ref<Scene_Changer> instance;

  std::vector<platform::Ref<platform::GameObject>> Tasks;

  void OnFirstFrame() override;
  // Hides every variant, then shows the one at "Task" (0 when never stored).
  void Task_checker();
};

}  // namespace missions
