// A push button: a touch on it runs its click event list (the calls set in
// content, then the listeners added at run time).
#pragma once

#include "platform/events/EventList.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button final : public Selectable {
 public:
  EventList onClick;

 protected:
  void OnClick(Vec2) override { onClick.Invoke(); }
};

}  // namespace platform
