// On a virtual camera: when enabled, points the camera's follow and look-at
// targets at the player character's animated model, as soon as a hub exists.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace camera {

class CameraTargetSetPlayer : public platform::Behaviour {
 public:
  bool SetFollow = true;
  bool SetLookAt = true;
  void OnEnabled() override { StartRoutine(Bind()); }

 private:
  platform::Routine Bind();
};

}  // namespace camera
