/*
 * Runs one fade at a time as a routine: DoFading stops the old one, and the new one sets the start
 * opacity, waits, then moves the panel a little each frame. Touches are blocked from the start of
 * the wait.
 */
#include "camera/Fading.h"

#include "platform/engine/Clock.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace camera {

platform::Ref<Fading> Fading::_Instance;

platform::Single<Fading> Fading::Instance() { return platform::SearchInstance(_Instance); }

void Fading::Init() {
  if (FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1, 1);
}

void Fading::OnFirstFrame() {
  // Init starts the same fade, so a fader marked InitFromGameManager leaves it to that call.
  if (!InitFromGameManager && FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1, 1);
}

void Fading::DoFading(FadingMode Mode, float Speed, float wait) {
  StopAllRoutines();
  StartRoutine(FadingNumerator(Mode, Speed, wait));
}

void Fading::DoFadingDo() { DoFading(FadingMode::FadeOut, 1, 1); }

platform::Routine Fading::FadingNumerator(FadingMode Mode, float Speed, float wait) {
  platform::CanvasGroup& fader = *Fader;
  fader.SetBlocksRaycasts(true);
  fader.SetAlpha(Mode == FadingMode::FadeOut ? 1.0f : 0.0f);
  fader.Owner().SetActive(true);
  co_await platform::Seconds{wait};
  const float target = static_cast<float>(static_cast<int>(Mode));
  for (;;) {
    platform::CanvasGroup& group = *Fader;
    if (platform::Approximately(group.alpha, target)) {
      group.SetAlpha(target);
      // Touches are released before the event list runs, so this line cannot undo a fade that a
      // listener starts.
      group.SetBlocksRaycasts(false);
      OnFadeEnd.Invoke();
      co_return;
    }
    // Speed is opacity per second and must be above zero for the loop to end; at 2, a full fade
    // takes half a second.
    group.SetAlpha(platform::MoveTowards(group.alpha, target, Speed * platform::Time::Delta()));
    co_await platform::NextFrame{};
  }
}

void FadeCall::Fade() { Fading::Instance()->DoFading(Mode, Speed, wait); }

}  // namespace camera
