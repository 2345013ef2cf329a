// A timed shot that takes the view from the player: its own virtual camera
// goes live at a raised priority, the controls may be hidden and input
// frozen, a start event list fires part-way, the shot holds, the view blends
// back and an end event list fires. Focus and FocusEnd are reached from
// scene event lists (mission events, trigger volumes).
#pragma once

#include "platform/camera/BlendDefinition.h"
#include "platform/events/EventList.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class VirtualCamera;
}

namespace camera {

class CameraFocus : public platform::Behaviour {
 public:
  float FocusTimer = 5;
  int Priority = 11;
  platform::BlendDefinition BlendModeStart;
  platform::BlendDefinition BlendModeEnd;
  bool OffControls = true;
  bool OnControls = true;
  float StartDelay = 0;
  float StartEventDelay = 0;
  float EndEventDelay = 0;
  bool EndManually = false;
  platform::Ref<platform::VirtualCamera> VirtualCameraFocus;
  bool FollowPlayer = false;
  bool LookAtPlayer = false;
  bool DisableAtEnd = true;
  platform::EventList On_VirtualCameraFocus_Start;
  platform::EventList On_VirtualCameraFocus_End;

  // A new, independent run each call; runs already going go on.
  void Focus();
  void FocusEnd();

  // The focus camera takes no part in the rig until a focus begins.
  void OnFirstFrame() override;

 private:
  platform::Routine FocusRoutine();
  platform::Routine FocusEndRoutine();
  // The focus camera's node off and its priority 0.
  void SwitchCameraOff();
  // The HUD's focus switch, then the player's input to `control`.
  static void Controls(bool focus, bool control);
};

}  // namespace camera
