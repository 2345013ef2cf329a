#include "dialogue/DialogueManager.h"

#include "camera/CameraManager.h"
#include "character/ActionTrigger.h"
#include "character/HumanoidBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Clock.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/RichText.h"
#include "ui/UIManager.h"

namespace dialogue {

namespace {
// The bytes of the UTF-8 character starting at `s[i]` and the 16-bit units it
// counts as: a character beyond the basic plane is two units, so it takes two
// frames to type. A byte that starts no valid character is one unit alone.
struct Unit {
  std::size_t bytes = 1;
  int frames = 1;
};
Unit NextCharacter(const std::string& s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if (lead >= 0xF0 && lead < 0xF5) n = 4;
  else if (lead >= 0xE0) n = 3;
  else if (lead >= 0xC2 && lead < 0xE0) n = 2;
  if (n > 1 && lead >= 0xF5) n = 1;
  if (i + n > s.size()) return {};
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {};
  return {n, n == 4 ? 2 : 1};
}

// The box's widgets (its Next) take touches and keys only while it is open:
// closed, it is only scaled away, and nothing should find a live button on it.
void SetInteractable(platform::Transform& node, bool on) {
  for (const auto& c : node.Owner().Components())
    if (auto* widget = dynamic_cast<platform::Selectable*>(c.get())) widget->SetInteractable(on);
  for (platform::Transform* child : node.Children()) SetInteractable(*child, on);
}

void SetBrainBlend(const platform::BlendDefinition& blend) {
  if (auto cameras = camera::CameraManager::Instance())
    if (platform::CameraBrain* brain = cameras->CameraBrain.Get()) brain->SetDefaultBlend(blend);
}
}  // namespace

platform::Ref<DialogueManager> DialogueManager::_Instance;

platform::Single<DialogueManager> DialogueManager::Instance() { return platform::SearchInstance(_Instance); }

void DialogueManager::Init() {
  AllDialogues.clear();
  UI = ui::UIManager::Instance().Get();
  platform::Tweens::Restart("IsClose");
  if (platform::TweenAnimation* box = DialogueBox.Get()) SetInteractable(box->Node(), false);
}

void DialogueManager::StartDialogue(const Dialogues& dialogues) {
  if (!dialogues.Focus) {
    platform::LogError("There is No Focus For Dialogue");
    return;
  }
  // A conversation that replaces a running one takes the view over from it:
  // the old camera leaves the view (its end events do not fire).
  if (platform::VirtualCamera* old = Focus.Get(); old && isDialoging && old != dialogues.Focus.Get()) CameraOff(*old);
  BlendModeStart = dialogues.BlendModeStart;
  BlendModeEnd = dialogues.BlendModeEnd;
  m_Character = dialogues.Human;
  currentDialogue = dialogues;
  Focus = dialogues.Focus;
  filedOfView = dialogues.FiledOfview;
  defaultState = dialogues.AtEndDefaultState;
  Dialoging(true);
  if (platform::RichText* name = nameText.Get()) {
    const character::HumanoidBehavior* speaker = m_Character.Get();
    name->SetText(speaker ? speaker->CharacterName : std::string());
  }
  AllDialogues.clear();
  for (const Dialogue& sentence : dialogues.dialogue) AllDialogues.push_back(sentence);
  SetBrainBlend(BlendModeStart);
  DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
  // The advance control outside a conversation (a key pressed while the box
  // is closed) has nothing to end.
  if (!isDialoging) return;
  if (AllDialogues.empty()) {
    if (defaultState)
      if (character::HumanoidBehavior* speaker = m_Character.Get()) speaker->SetDefaultState();
    EndDialogue();
    return;
  }
  StopAllRoutines();
  // Moved out before anything runs: the sentence's events may start another conversation.
  const Dialogue sentence = std::move(AllDialogues.front());
  AllDialogues.pop_front();
  StartRoutine(TypeSentence(sentence.sentences));
  if (character::ActionTrigger* action = sentence.Actions.Get()) action->SetAction();
  sentence.TriggerEvents.Invoke();
}

void DialogueManager::EndDialogue() {
  SetBrainBlend(BlendModeEnd);
  Dialoging(false);
  // Invoked from a copy: an end event that starts the next conversation
  // replaces currentDialogue, and with it this list, while it runs.
  const platform::EventList endEvents = currentDialogue.DialogueEndEvent;
  endEvents.Invoke();
}

void DialogueManager::Dialoging(bool IsDialoging) {
  isDialoging = IsDialoging;
  if (platform::VirtualCamera* camera = Focus.Get()) {
    camera->SetFieldOfView(filedOfView);
    camera->Owner().SetActive(IsDialoging);
    camera->SetPriority(IsDialoging ? kDialoguePriority : 0);
  }
  if (!UI) UI = ui::UIManager::Instance().Get();
  if (ui::UIManager* hud = UI.Get()) hud->Focus(IsDialoging);
  if (platform::TweenAnimation* box = DialogueBox.Get()) {
    platform::Tweens::Complete(box->Node());
    SetInteractable(box->Node(), IsDialoging);
  }
  platform::Tweens::Restart(IsDialoging ? "IsOpen" : "IsClose");
}

platform::Routine DialogueManager::TypeSentence(std::string sentence) {
  platform::RichText* label = dialogueText.Get();
  if (!label) co_return;
  const platform::Ref<platform::RichText> text = label;
  label->text.clear();
  label->text.reserve(sentence.size());
  for (std::size_t i = 0; i < sentence.size();) {
    const Unit unit = NextCharacter(sentence, i);
    // The label may go (a scene change) while the sentence types.
    platform::RichText* target = text.Get();
    if (!target) co_return;
    target->text.append(sentence, i, unit.bytes);
    i += unit.bytes;
    for (int f = 0; f < unit.frames; ++f) {
      co_await platform::NextFrame{};
      // While the game is paused the sentence waits where it stands.
      while (platform::Time::Scale() <= 0) co_await platform::NextFrame{};
    }
  }
}

void DialogueManager::CameraOff(platform::VirtualCamera& camera) {
  camera.Owner().SetActive(false);
  camera.SetPriority(0);
}

void DialogueTrigger::OnFirstFrame() {
  if (isPlayer && !dialogues.Human) {
    if (auto hub = core::GameManager::_Instance.Get())
      if (platform::Animator* player = hub->Player.Get())
        dialogues.Human = player->GetComponent<character::HumanoidBehavior>();
  }
  if (platform::VirtualCamera* focus = dialogues.Focus.Get()) focus->Owner().SetActive(false);
}

void DialogueTrigger::TriggerDialogue() { DialogueManager::Instance()->StartDialogue(dialogues); }

}  // namespace dialogue
