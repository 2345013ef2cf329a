// One conversation as a scene holds it: the speaker, the sentences, the
// camera that frames it with its field of view and blends, and the events
// fired when it ends.
#pragma once

#include <string>
#include <vector>

#include "platform/camera/BlendDefinition.h"
#include "platform/events/EventList.h"
#include "platform/object/Object.h"

namespace platform {
class VirtualCamera;
}

namespace character {
class ActionTrigger;
class HumanoidBehavior;
}  // namespace character

namespace dialogue {

// One sentence: its text, the action started as it begins typing, and the
// events fired then.
struct Dialogue {
  std::string sentences;
  platform::Ref<character::ActionTrigger> Actions;
  platform::EventList TriggerEvents;
};

struct Dialogues {
  platform::Ref<character::HumanoidBehavior> Human;
  bool AtEndDefaultState = true;
  std::vector<Dialogue> dialogue;
  platform::EventList DialogueEndEvent;
  platform::Ref<platform::VirtualCamera> Focus;
  float FiledOfview = 22;
  platform::BlendDefinition BlendModeStart;
  platform::BlendDefinition BlendModeEnd;
};

}  // namespace dialogue
