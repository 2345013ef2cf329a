// Shows the one task variant of a mission chosen by the stored "Task", and
// moves "Task" on to the next variant when the mission is done, so that the
// next play of it gets the other one.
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
  // Stores in "Task" the variant after the one shown (after the last, the
  // first); before any Task_checker, the one after the stored "Task" (a stored
  // number outside Tasks counts as the first). Nothing without variants.
  void NextTask();

 private:
  int shown_ = -1;  // the index Task_checker showed
};

}  // namespace missions
