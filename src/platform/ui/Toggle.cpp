/*
 * Stores the new state before telling listeners, and stays silent when nothing changes.
 */
#include "platform/ui/Toggle.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
  if (isOn == on) return;
  isOn = on;
  onValueChanged.Invoke();
}

}  // namespace platform
