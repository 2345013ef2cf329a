// A turning volume: when something with one of its tags enters, each looker
// node turns about the vertical to face it (once per entry), then the enter
// list fires. Without an enter list it turns nobody.
#pragma once

#include <string>
#include <vector>

#include "platform/events/EventList.h"
#include "platform/scene/Component.h"
#include "triggers/TagFilter.h"

namespace triggers {

class LookAtTrigger : public platform::Behaviour {
 public:
  std::vector<std::string> TriggerTags = DefaultTriggerTags();
  std::vector<platform::Ref<platform::Transform>> Looker;
  platform::EventList OnTriggerEnterEvent;
  platform::EventList OnTriggerExitEvent;

  bool CheckTags(const platform::Collider& other, const std::string& tag) const { return CarriesTag(other, tag); }
  // Turns `looker` towards `t`, measured from this volume's node, starting
  // from the volume's own rotation.
  void LookAt(const platform::Transform* t, platform::Transform& looker) const;

  void OnTriggerEntered(platform::Collider& other) override;
  void OnTriggerLeft(platform::Collider& other) override;
};

}  // namespace triggers
