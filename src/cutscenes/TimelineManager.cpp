/*
 * Starts cutscenes and switches the game into and out of cutscene mode. PlayFromTimelines stores
 * the director and plays it, while the mode changes in isTimeLine, which TimelineEvents calls as
 * its node goes on and off. Both isTimeLine and SkipCutscene use the stored director, so
 * PlayFromTimelines has to come first.
 */
#include "cutscenes/TimelineManager.h"

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "core/IHudPanels.h"
#include "cutscenes/TimelineHandler.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ik/LookAtIK.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/timeline/Director.h"
#include "platform/ui/Button.h"

namespace cutscenes {

platform::Ref<TimelineManager> TimelineManager::_Instance;

platform::Single<TimelineManager> TimelineManager::Instance() { return platform::StoredInstance(_Instance); }

void TimelineManager::Init() {
  if (platform::Animator* player = core::GameManager::Instance()->Player.Get())
    Player = player->GetComponent<TimelineHandler>();
  if (!Player) platform::LogWarning("TimelineManager: the player has no TimelineHandler; cutscenes leave him as he is", Owner().Name());
  LIK = FindPlayerLookAt();
  if (!SkipButton) platform::LogWarning("TimelineManager: no SkipButton; cutscenes cannot be skipped", Owner().Name());
  SkipButtonHandler(false);
}

// During a cutscene the model is no longer below the player's root, so a search from the root can
// miss the solver; the model's own children are tried next.
platform::LookAtIK* TimelineManager::FindPlayerLookAt() const {
  const TimelineHandler* handler = Player.Get();
  if (!handler) return nullptr;
  if (auto* lik = handler->Owner().GetComponentInChildren<platform::LookAtIK>()) return lik;
  const platform::Animator* model = handler->m_Character.Get();
  return model ? model->Owner().GetComponentInChildren<platform::LookAtIK>() : nullptr;
}

void TimelineManager::PlayFromTimelines(platform::Director* m_Director) {
  playableDirector = m_Director;
  platform::Director& director = *playableDirector;
  director.Owner().SetActive(true);
  director.Play();
  platform::Button* skip = SkipButton.Get();
  // A missing button ends only the click setup; the director is already playing.
  if (!skip) return;
  platform::EventList& clicks = skip->onClick;
  // Without this, each cutscene started would add one more listener and a single click would skip
  // several times.
  clicks.RemoveAllListeners();
  clicks.AddListener([self = platform::Ref<TimelineManager>(this)] {
    if (TimelineManager* manager = self.Get()) manager->SkipCutscene();
  });
}

void TimelineManager::SkipCutscene() {
  platform::Director& director = *playableDirector;
  // A 12 s cutscene jumps to 11.9 s; cutscene mode ends later, when the TimelineEvents node is
  // disabled.
  director.SetTime(director.Duration() - 0.1);
}

// A scene without a skip control (or unloading, the HUD gone first) has nothing to show.
void TimelineManager::SkipButtonHandler(bool skiable) {
  if (platform::Button* skip = SkipButton.Get()) skip->Owner().SetActive(skiable);
}

void TimelineManager::isTimeLine(bool status) {
  IsTimelinePlaying = status;
  playableDirector->Owner().SetActive(status);
  // Found afresh before the handler moves the model: on the way out the model is still detached,
  // which the second search covers.
  LIK = FindPlayerLookAt();
  if (platform::LookAtIK* lik = LIK.Get()) lik->SetEnabled(!status);
  if (TimelineHandler* player = Player.Get()) player->IsTimeLine(status);
  // Without a HUD (a scene unloading takes it first) there is nothing to hide or show.
  if (auto hud = core::IHudPanels::Instance()) hud->Focus(status);
  camera::CameraManager::Instance()->CameraBrain->SetUpdateMethod(status ? 2 : 0);
}

}  // namespace cutscenes
