// Fires an event list at each of the engine's life moments of this component:
// created and first frame once per life, enabled and disabled every time.
#pragma once

#include "platform/events/EventList.h"
#include "platform/scene/Component.h"

namespace triggers {

class EventTriggers : public platform::Behaviour {
 public:
  platform::EventList OnAwakeEvent;
  platform::EventList OnEnableEvent;
  platform::EventList OnStartEvent;
  platform::EventList OnDisableEvents;

  void OnCreated() override { OnAwakeEvent.Invoke(); }
  void OnEnabled() override { OnEnableEvent.Invoke(); }
  void OnFirstFrame() override { OnStartEvent.Invoke(); }
  void OnDisabled() override { OnDisableEvents.Invoke(); }
};

}  // namespace triggers
