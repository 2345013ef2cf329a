// Fires an event list after a delay that a configured action asks for. With a
// timer label the delay is a visible countdown: the label shows the seconds
// left, to the nearest whole one, and disappears when the list fires.
#pragma once

#include "platform/events/EventList.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class RichText;
}

namespace triggers {

class DelayTriggerEvent : public platform::Behaviour {
 public:
  platform::EventList Events;
  // Scene data that nothing reads.
  platform::Ref<platform::Transform> FocusPoint;
  bool foucsAuto = false;
  platform::Ref<platform::RichText> TimerText;

  // Starts a countdown of `time` seconds; each call runs its own, all on the one label.
  void TriggerEvent(float time) { StartRoutine(Countdown(time)); }

 private:
  platform::Routine Countdown(float time);
};

}  // namespace triggers
