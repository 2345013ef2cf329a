/*
 * Describes conversations to the content registry as two plain records and two components. The
 * types nest: a DialogueTrigger holds a Dialogues, which holds a list of Dialogue, and
 * registration runs from the innermost outward. The manager's running state, such as its sentence
 * queue and open flag, is not registered.
 */
#include "dialogue/register_types.h"

#include "character/ActionTrigger.h"
#include "character/HumanoidBehavior.h"
#include "dialogue/DialogueManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/content/Registry.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/RichText.h"

namespace dialogue {

void register_types(platform::Registry& registry) {
  registry.Record<Dialogue>("Dialogue")
      .Field("sentences", &Dialogue::sentences)
      .Field("Actions", &Dialogue::Actions)
      .Field("TriggerEvents", &Dialogue::TriggerEvents);
  // The field names repeat the members' spelling exactly, FiledOfview included, so a name
  // respelled on one side only no longer matches the other.
  registry.Record<Dialogues>("Dialogues")
      .Field("Human", &Dialogues::Human)
      .Field("AtEndDefaultState", &Dialogues::AtEndDefaultState)
      .Field("dialogue", &Dialogues::dialogue)
      .Field("DialogueEndEvent", &Dialogues::DialogueEndEvent)
      .Field("Focus", &Dialogues::Focus)
      .Field("FiledOfview", &Dialogues::FiledOfview)
      .Field("BlendModeStart", &Dialogues::BlendModeStart)
      .Field("BlendModeEnd", &Dialogues::BlendModeEnd);
  // StartDialogue takes a conversation record, which no event list can pass:
  // scenes start a conversation through DialogueTrigger.TriggerDialogue.
  registry.Component<DialogueManager>("DialogueManager")
      .Field("InitFromGameManager", &DialogueManager::InitFromGameManager)
      .Field("nameText", &DialogueManager::nameText)
      .Field("dialogueText", &DialogueManager::dialogueText)
      .Field("DialogueBox", &DialogueManager::DialogueBox)
      .Op("DisplayNextSentence", &DialogueManager::DisplayNextSentence)
      .Op("EndDialogue", &DialogueManager::EndDialogue)
      .Op("Dialoging", &DialogueManager::Dialoging);
  // The conversation is a field here, so TriggerDialogue needs no argument and can be an
  // operation. With isPlayer set, an empty Human is filled from the player on the first frame.
  registry.Component<DialogueTrigger>("DialogueTrigger")
      .Field("isPlayer", &DialogueTrigger::isPlayer)
      .Field("dialogues", &DialogueTrigger::dialogues)
      .Op("TriggerDialogue", &DialogueTrigger::TriggerDialogue);
}

}  // namespace dialogue
