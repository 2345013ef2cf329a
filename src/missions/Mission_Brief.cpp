/*
 * Plays the panel's show tween on a press of the info button and its hide tween from a routine.
 * The button is hidden in between, which keeps a second press from starting an overlapping
 * routine.
 */
#include "missions/Mission_Brief.h"

#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Sound_Manager.h"

namespace missions {

namespace {
void RestartTweens(platform::GameObject& panel, const char* id) {
  // A panel without tweens is left alone.
  if (auto* tweens = panel.GetComponent<platform::TweenAnimation>()) tweens->Restart(id);
}
}  // namespace

void Mission_Brief::Brief(std::string BriefTxt) { txt->SetText(std::move(BriefTxt)); }

void Mission_Brief::InfoFunc() {
  Music();
  Info->Owner().SetActive(false);
  RestartTweens(*Mission_Panel, "Positive");
  StartRoutine(HideAfter());
}

platform::Routine Mission_Brief::HideAfter() {
  co_await platform::Seconds{5};
  RestartTweens(*Mission_Panel, "Negative");
  Info->Owner().SetActive(true);
}

void Mission_Brief::Music() { ui::PlayClick(); }

}  // namespace missions
