// Fires an event list a number of seconds of game time after this component
// is enabled. Disabling it or deactivating its object ends the wait without
// firing (a disabled delay does not go off later, nor twice once enabled
// again); each enabling starts a new full wait.
#pragma once

#include "platform/events/EventList.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace triggers {

class EventTriggersDelay : public platform::Behaviour {
 public:
  float EnableDelay = 0;
  platform::EventList OnEnableEvent;

  void OnEnabled() override { StartRoutine(FireLater()); }
  void OnDisabled() override { StopAllRoutines(); }

 private:
  platform::Routine FireLater();
};

}  // namespace triggers
