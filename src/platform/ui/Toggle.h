// An on/off switch: each touch flips it and reports the change.
#pragma once

#include "platform/events/EventList.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Toggle final : public Selectable {
 public:
  bool isOn = false;
  // Runs after every change of isOn made through SetIsOn or a touch.
  EventList onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }

 protected:
  void OnClick(Vec2) override { SetIsOn(!isOn); }
};

}  // namespace platform
