#include "triggers/TriggerEvents.h"

#include "platform/ui/Button.h"
#include "triggers/ButtonEventsAssign.h"

namespace triggers {

// Each list may destroy this volume at once, so each step checks it is still there.
void TriggerEvents::OnTriggerEntered(platform::Collider& other) {
  ForEachMatchingTag(*this, TriggerTags, other, [this, self = Id()] {
    OnTriggerEnterEvent.Invoke();
    if (Alive(self)) FireConditional(OnEnterConditionalEvents);
  });
}

void TriggerEvents::OnTriggerLeft(platform::Collider& other) {
  ForEachMatchingTag(*this, TriggerTags, other, [this, self = Id()] {
    OnTriggerExitEvent.Invoke();
    if (!Alive(self)) return;
    FireConditional(OnExitConditionalEvents);
    if (!Alive(self)) return;
    // A binding that never took a button has shown none, so there is nothing to hide.
    if (auto* binding = GetComponent<ButtonEventsAssign>())
      if (platform::Button* button = binding->Button.Get()) button->Owner().SetActive(false);
  });
}

}  // namespace triggers
