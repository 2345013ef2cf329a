// A carrier volume: whatever enters it with one of its tags is parented under
// it, keeping its world placement, and put back at the scene root when it
// leaves; a moving platform with this volume carries a body along.
#pragma once

#include <string>
#include <vector>

#include "platform/events/EventList.h"
#include "platform/scene/Component.h"
#include "triggers/TagFilter.h"

namespace triggers {

class MakeChildEvent : public platform::Behaviour {
 public:
  std::vector<std::string> TriggerTags = DefaultTriggerTags();
  platform::EventList OnTriggerEnterEvent;
  platform::EventList OnTriggerExitEvent;

  bool CheckTags(const platform::Collider& other, const std::string& tag) const { return CarriesTag(other, tag); }

  void OnTriggerEntered(platform::Collider& other) override;
  void OnTriggerLeft(platform::Collider& other) override;
};

}  // namespace triggers
