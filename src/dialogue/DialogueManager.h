// The game-play scene's conversations: opens the dialogue box, frames the
// speaker with the conversation's camera (priority 20, above a focus shot),
// types each sentence one character a frame, starts its action and events,
// and on the advance after the last sentence gives camera and controls back.
#pragma once

#include <deque>
#include <string>

#include "core/Manager.h"
#include "dialogue/Dialogues.h"
#include "platform/camera/BlendDefinition.h"
#include "platform/engine/SingleInstance.h"
#include "platform/routine/Routine.h"

namespace platform {
class RichText;
class TweenAnimation;
class VirtualCamera;
}  // namespace platform

namespace ui {
class UIManager;
}

namespace dialogue {

class DialogueManager : public core::Manager<DialogueManager> {
 public:
  static platform::Ref<DialogueManager> _Instance;
  static platform::Single<DialogueManager> Instance();

  // InitFromGameManager comes from the manager protocol.
  platform::Ref<platform::RichText> nameText;
  platform::Ref<platform::RichText> dialogueText;
  platform::Ref<platform::TweenAnimation> DialogueBox;
  std::deque<Dialogue> AllDialogues;
  bool isDialoging = false;
  platform::Ref<platform::VirtualCamera> Focus;
  platform::Ref<ui::UIManager> UI;
  float filedOfView = 0;
  bool defaultState = false;
  platform::Ref<character::HumanoidBehavior> m_Character;
  Dialogues currentDialogue;
  platform::BlendDefinition BlendModeStart;
  platform::BlendDefinition BlendModeEnd;

  static constexpr int kDialoguePriority = 20;

  void Init() override;
  void StartDialogue(const Dialogues& dialogues);
  // The advance control: the next sentence, or the end after the last one.
  void DisplayNextSentence();
  void EndDialogue();
  void Dialoging(bool IsDialoging);
  platform::Routine TypeSentence(std::string sentence);

 private:
  // Switches a conversation camera out of the view.
  static void CameraOff(platform::VirtualCamera& camera);
};

// Holds one conversation and starts it when a scene event calls TriggerDialogue.
class DialogueTrigger : public platform::Behaviour {
 public:
  bool isPlayer = false;
  Dialogues dialogues;

  void TriggerDialogue();
  void OnFirstFrame() override;
};

}  // namespace dialogue
