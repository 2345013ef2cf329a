// Turns a button (by default the HUD's shared action button) into a one-shot
// trigger for an event list: arming shows the button with this binding as its
// only run-time listener; one click fires the lists, then hides the button.
// Each arming takes the button over from whichever binding held it before.
#pragma once

#include "platform/events/EventList.h"
#include "platform/scene/Component.h"
#include "triggers/ConditionalTriggerEvents.h"

namespace platform {
class Button;
}

namespace triggers {

class ButtonEventsAssign : public platform::Behaviour {
 public:
  platform::Ref<platform::Button> Button;
  platform::EventList OnButtonClick;
  platform::Ref<ConditionalTriggerEvents> ConditionalEvents;

  // Takes the HUD's action button when none is set, shows it, and makes
  // Events its one run-time listener (listeners set in content stay).
  void AssignEvents();
  // The click handler AssignEvents installs.
  void Events();
  void AddConditionalEvent(ConditionalTriggerEvents* events) { ConditionalEvents = events; }
  void RemoveConditionalEvent() { ConditionalEvents.Reset(); }
};

}  // namespace triggers
