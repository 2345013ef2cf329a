#include "triggers/DelayTriggerEvent.h"

#include "platform/engine/Clock.h"
#include "platform/math/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RichText.h"

namespace triggers {

namespace {

// A countdown ended before its time (its object deactivated or destroyed)
// takes its label down with it rather than leave a stale number on the HUD.
struct HideWhenEnded {
  const DelayTriggerEvent& owner;
  bool finished = false;
  ~HideWhenEnded() {
    if (finished) return;
    if (platform::RichText* label = owner.TimerText.Get()) label->Owner().SetActive(false);
  }
};

}  // namespace

platform::Routine DelayTriggerEvent::Countdown(float time) {
  if (!TimerText) {
    co_await platform::Seconds{time};
  } else {
    HideWhenEnded hide{*this};
    float timer = time;
    // The label is looked up each frame: it may be destroyed while the countdown runs.
    while (!platform::Approximately(timer, 0)) {
      if (platform::RichText* label = TimerText.Get()) label->Owner().SetActive(true);
      timer = platform::MoveTowards(timer, 0, platform::Time::Delta());
      if (platform::RichText* label = TimerText.Get()) label->SetText(platform::FormatF0(timer));
      co_await platform::NextFrame{};
    }
    hide.finished = true;
  }
  if (platform::RichText* label = TimerText.Get()) label->Owner().SetActive(false);
  Events.Invoke();
}

}  // namespace triggers
