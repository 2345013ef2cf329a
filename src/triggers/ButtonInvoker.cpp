/*
 * Invokes the button's click list directly, with no pointer input involved.
 */
#include "triggers/ButtonInvoker.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace triggers {

void ButtonInvoker::OnClickInvokeButtton() { Button->onClick.Invoke(); }

}  // namespace triggers
