// One row of an animation-event table: the event's name and the list it fires.
#pragma once

#include <string>

#include "platform/events/EventList.h"

namespace triggers {

struct AnimationEvents {
  std::string EventCallBack;
  platform::EventList OnEventCallBack;
};

}  // namespace triggers
