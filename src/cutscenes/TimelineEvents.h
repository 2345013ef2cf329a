// On the node a cutscene's timeline switches on at its start and off at its
// end: those two moments enter and leave cutscene mode, switch the
// cutscene's cameras and characters, the skip button, and fire the start
// and end event lists.
#pragma once

#include <vector>

#include "platform/camera/BlendDefinition.h"
#include "platform/events/EventList.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace cutscenes {

class TimelineHandler;

class TimelineEvents : public platform::Behaviour {
 public:
  bool SkipAble = false;
  platform::Ref<platform::GameObject> Cameras;
  std::vector<platform::Ref<TimelineHandler>> OtherCharacters;
  platform::EventList OnTimelineStart;
  platform::EventList OnTimelineEnd;
  platform::BlendDefinition BlendModeEnd;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace cutscenes
