// A second event list that a configured action attaches to a trigger volume
// or a button binding at run time (and detaches again), changing what that
// volume or binding fires without touching its own lists.
#pragma once

#include "platform/events/EventList.h"
#include "platform/scene/Component.h"

namespace triggers {

class ConditionalTriggerEvents : public platform::Behaviour {
 public:
  platform::EventList OnTriggerEvent;

  void OnEvent() { OnTriggerEvent.Invoke(); }
};

// Fires `events`' list when it refers to a component that still exists.
inline void FireConditional(const platform::Ref<ConditionalTriggerEvents>& events) {
  if (ConditionalTriggerEvents* live = events.Get()) live->OnEvent();
}

}  // namespace triggers
