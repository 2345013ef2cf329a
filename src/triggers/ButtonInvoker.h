// Clicks a button from an event list: its click list runs, configured calls
// and run-time listeners alike, exactly as a touch on it would run them.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class Button;
}

namespace triggers {

class ButtonInvoker : public platform::Behaviour {
 public:
  platform::Ref<platform::Button> Button;

  void OnClickInvokeButtton();
};

}  // namespace triggers
