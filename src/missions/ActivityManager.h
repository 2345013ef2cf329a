// Knows every mission of the scene and, at start-up, enables the one whose
// number matches the stored mission number.
#pragma once

#include <vector>

#include "core/GameManager.h"
#include "core/IMissionFlow.h"
#include "core/Manager.h"
#include "missions/ActivityData.h"

namespace missions {

class ActivityManager : public core::Manager<ActivityManager>, public core::IMissionFlow {
 public:
  static platform::Ref<ActivityManager> _Instance;
  // The stored reference, no search: empty until a manager was created.
  static platform::Single<ActivityManager> Instance() { return platform::StoredInstance(_Instance); }

  std::vector<ActivityData> Activity;
  platform::Ref<missions::Activity> currentActivity;

  // Claims the mission flow for the HUD along with its own instance.
  void OnCreated() override;
  void Init() override;
  void NextActivity();
  void CurrentActivityComplete() override;
  void ActivityFailed();
  void NextActivityUnlock();
};

}  // namespace missions
