/*
 * Turns a press of the named input button into a UI touch on the owner object.
 */
#include "platform/ui/ButtonShortcut.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiInput.h"

namespace platform {

void ButtonShortcut::OnFrame() {
  if (!Input::GetButtonDown(button)) return;
  Engine::Current().GetService<UiInput>().Touch(Owner());
}

}  // namespace platform
