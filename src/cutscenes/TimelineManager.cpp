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
  SkipButtonHandler(false);
}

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
  platform::EventList& clicks = SkipButton->onClick;
  clicks.RemoveAllListeners();
  clicks.AddListener([self = platform::Ref<TimelineManager>(this)] {
    if (TimelineManager* manager = self.Get()) manager->SkipCutscene();
  });
}

void TimelineManager::SkipCutscene() {
  platform::Director& director = *playableDirector;
  director.SetTime(director.Duration() - 0.1);
}

void TimelineManager::SkipButtonHandler(bool skiable) { SkipButton->Owner().SetActive(skiable); }

void TimelineManager::isTimeLine(bool status) {
  IsTimelinePlaying = status;
  playableDirector->Owner().SetActive(status);
  LIK = FindPlayerLookAt();
  if (platform::LookAtIK* lik = LIK.Get()) lik->SetEnabled(!status);
  if (TimelineHandler* player = Player.Get()) player->IsTimeLine(status);
  core::IHudPanels::Instance()->Focus(status);
  camera::CameraManager::Instance()->CameraBrain->SetUpdateMethod(status ? 2 : 0);
}

}  // namespace cutscenes
