// A table from animation-event names to event lists: an animation event (or
// a humanoid's action events) names a row and its list fires.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "triggers/AnimationEvents.h"

namespace triggers {

class AnimationEventTriggers : public platform::Behaviour {
 public:
  std::vector<AnimationEvents> AnimationCallBacks;

  // Fires the first row named exactly `str`; a name no row has does nothing.
  void EventTrigger(const std::string& str);
};

}  // namespace triggers
