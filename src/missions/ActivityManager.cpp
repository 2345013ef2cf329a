/*
 * Selects the mission to play by the stored number and keeps it as the current one, so that the
 * check point or the chase can complete it without knowing which it is. Init has to choose the
 * mission before it frees the player's body, because the choice also places the player.
 */
#include "missions/ActivityManager.h"

#include "data/PrefKeys.h"
#include "missions/Activity.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "ui/UIManager.h"

namespace missions {

platform::Ref<ActivityManager> ActivityManager::_Instance;

void ActivityManager::OnCreated() {
  StartupCreated();
  platform::ClaimInstance(core::IMissionFlow::_Instance, *this, *this);
}

void ActivityManager::Init() {
  NextActivity();
  // The chosen mission has placed the player by now; let physics move it.
  if (platform::GameObject* player = core::GameManager::Instance()->player.Get())
    if (auto* body = player->GetComponent<platform::Rigidbody>()) body->SetKinematic(false);
}

void ActivityManager::NextActivity() {
  // Everything goes off first, so the chosen mission passes from off to on even if it was already
  // active.
  for (const ActivityData& entry : Activity)
    if (missions::Activity* a = entry.m_Activity.Get()) a->Owner().SetActive(false);
  const int n = data::Activity.Get();
  for (const ActivityData& entry : Activity) {
    if (entry.LevelIndex != n) continue;
    if (missions::Activity* a = entry.m_Activity.Get()) {
      // Activating runs the mission's start synchronously.
      a->Owner().SetActive(true);
      // Stored after the activation, so code that runs during the mission's start still finds the
      // previous one here.
      currentActivity = a;
      if (!a->Owner().ActiveInHierarchy())
        platform::LogError(a->Owner().Name() + " did not start: " + missions::Activity::kAuthoredInactive);
    }
    // The first entry with the number ends the search, even when its reference is empty; later
    // duplicates are ignored.
    return;
  }
}

void ActivityManager::CurrentActivityComplete() {
  missions::Activity* a = currentActivity.Get();
  if (!a) return;
  a->ActivityComplete();
  core::GameManager::Instance()->GoogleAnalytic(a->Owner().Name() + " Skip");
}

void ActivityManager::ActivityFailed() { ui::UIManager::Instance()->MissionFailedPanel->SetActive(true); }

void ActivityManager::NextActivityUnlock() {
  // Only the newest unlocked mission opens another: with UnlockLevel 3, mission 3 raises it to 4,
  // while replaying mission 2 leaves it at 3.
  if (data::Activity.Get() == data::UnlockLevel.Get()) data::UnlockLevel.Set(data::UnlockLevel.Get() + 1);
}

}  // namespace missions
