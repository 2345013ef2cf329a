/*
 * Takes one mission from being enabled to its result. Enabling runs Init at once, which stores the
 * UI, places the player and stamps the start time; a routine then fires OnInit after the delay.
 * Completion and failure both go through the stored UI, so Init has to come before them. Each
 * tells the UI first, fires its events next and offers an ad last.
 */
#include "missions/Activity.h"

#include <cstdio>

#include "ads/AdHooks.h"
#include "core/GameManager.h"
#include "platform/engine/Clock.h"
#include "platform/log/Log.h"
#include "ui/UIManager.h"

namespace missions {

void Activity::OnCreated() {
  // Every mission starts hidden, whatever the scene says; enabling it later starts it.
  Owner().SetActive(false);
}

void Activity::OnEnabled() {
  Init();
  StartRoutine(StartDelay(OnInitDelayTimer));
}

void Activity::Init() {
  UI = ui::UIManager::Instance();
  auto hub = core::GameManager::Instance();
  // Without a start position the player stays where he is and the restart point is unchanged.
  if (platform::Transform* start = PlayerInitPosition.Get()) {
    hub->SetPlayerPosition(start);
    if (core::IPlayerControl* input = hub->Controller.Get()) input->SetRestartPoint(start);
  }
  // Unscaled time, so a changed time scale does not distort the logged duration.
  startedAt_ = platform::Time::UnscaledNow();
  hub->GoogleAnalytic(Owner().Name() + " Activity Start");
}

// Init is not run again: the player is not moved and the start time stands.
void Activity::OnActivityInit() { StartRoutine(StartDelay(OnInitDelayTimer)); }

platform::Routine Activity::StartDelay(float seconds) {
  co_await platform::Seconds{seconds};
  if (!OnInit.Empty()) OnInit.Invoke();
}

void Activity::ActivityComplete(float delay) { StartRoutine(CompleteAfter(delay)); }

platform::Routine Activity::CompleteAfter(float seconds) {
  co_await platform::Seconds{seconds};
  ActivityComplete();
}

void Activity::ActivityComplete() {
  UI->MissionComplete(Cash);
  core::GameManager::Instance()->GoogleAnalytic(Owner().Name() + " Activity Completed");
  char took[32];
  std::snprintf(took, sizeof took, " took %.1f s", platform::Time::UnscaledNow() - startedAt_);
  platform::Log(Owner().Name() + took);
  if (!OnComplete.Empty()) OnComplete.Invoke();
  ads::OfferAd();
}

void Activity::ActivityFailed() {
  // Only the log hears of a failure (the analytics hear of starts and completions).
  platform::Log(Owner().Name() + " Activity Failed");
  UI->MissionFailed();
  if (!OnFailed.Empty()) OnFailed.Invoke();
  ads::OfferAd();
}

}  // namespace missions
