#include "triggers/ButtonEventsAssign.h"

#include "core/IHudPanels.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "triggers/TagFilter.h"

namespace triggers {

void ButtonEventsAssign::AssignEvents() {
  if (!Button) Button = core::IHudPanels::Instance()->GetActionButton();
  platform::Button& button = *Button;
  button.Owner().SetActive(true);
  button.onClick.RemoveAllListeners();
  // The listener holds the binding weakly: once the binding is destroyed, a
  // click on the button it armed fires nothing instead of reaching a dead component.
  button.onClick.AddListener([binding = platform::Ref<ButtonEventsAssign>(this)] {
    if (ButtonEventsAssign* live = binding.Get()) live->Events();
  });
}

void ButtonEventsAssign::Events() {
  const platform::ObjectId self = Id();
  OnButtonClick.Invoke();
  if (!Alive(self)) return;
  FireConditional(ConditionalEvents);
  if (!Alive(self)) return;
  // Fired from content with no button ever taken: nothing is shown, nothing to consume.
  platform::Button* button = Button.Get();
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->Owner().SetActive(false);
}

}  // namespace triggers
