// A key for an on-screen widget: when the named input button is pressed, the
// widget on this object is touched at its centre, the way a finger would, so
// whatever lies over it (a pause panel) still shields it and a widget that
// is hidden or not interactable does nothing.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace platform {

class ButtonShortcut final : public Behaviour {
 public:
  std::string button = "Action";  // an input button name ("Jump", "Action", ...)

  void OnFrame() override;
};

}  // namespace platform
