// A trigger volume that fires event lists when a collider with one of its
// tags enters or leaves, plus the conditional lists attached at run time.
// Leaving also hides the action button of a ButtonEventsAssign on the same
// object: the context action the volume offered ends with the visit.
#pragma once

#include <string>
#include <vector>

#include "platform/events/EventList.h"
#include "platform/scene/Component.h"
#include "triggers/ConditionalTriggerEvents.h"
#include "triggers/TagFilter.h"

namespace triggers {

class TriggerEvents : public platform::Behaviour {
 public:
  std::vector<std::string> TriggerTags = DefaultTriggerTags();
  platform::EventList OnTriggerEnterEvent;
  platform::EventList OnTriggerExitEvent;
  platform::Ref<ConditionalTriggerEvents> OnEnterConditionalEvents;
  platform::Ref<ConditionalTriggerEvents> OnExitConditionalEvents;

  // Attaching replaces: at most one conditional list per direction.
  void AddOnEnterConditionalEvent(ConditionalTriggerEvents* events) { OnEnterConditionalEvents = events; }
  void AddOnExitConditionalEvent(ConditionalTriggerEvents* events) { OnExitConditionalEvents = events; }
  void RemoveOnEnterConditionalEvent() { OnEnterConditionalEvents.Reset(); }
  void RemoveOnExitConditionalEvent() { OnExitConditionalEvents.Reset(); }
  bool CheckTags(const platform::Collider& other, const std::string& tag) const { return CarriesTag(other, tag); }

  void OnTriggerEntered(platform::Collider& other) override;
  void OnTriggerLeft(platform::Collider& other) override;
};

}  // namespace triggers
