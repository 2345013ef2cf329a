// The screen fader: a full-screen panel shown opaque or clear, held, then
// moved to the other end at a set speed; it blocks touches while it fades and
// fires OnFadeEnd when done. FadeCall carries one fade's settings for scene
// event lists.
#pragma once

#include "core/Manager.h"
#include "platform/engine/SingleInstance.h"
#include "platform/events/EventList.h"
#include "platform/routine/Routine.h"

namespace platform {
class CanvasGroup;
}

namespace camera {

// The number is also the opacity the panel ends at.
enum class FadingMode : int { FadeOut = 0, FadeIn = 1 };

class Fading : public core::Manager<Fading> {
 public:
  static platform::Ref<Fading> _Instance;
  static platform::Single<Fading> Instance();

  // InitFromGameManager comes from the manager protocol.
  platform::Ref<platform::CanvasGroup> Fader;
  bool FadeOutOnLoad = false;
  platform::EventList OnFadeEnd;

  void Init() override;
  // A new fade replaces the one in progress, from the new mode's start opacity.
  void DoFading(FadingMode Mode, float Speed, float wait);
  void DoFadingDo();

  void OnFirstFrame() override;

 private:
  platform::Routine FadingNumerator(FadingMode Mode, float Speed, float wait);
};

class FadeCall : public platform::Behaviour {
 public:
  FadingMode Mode = FadingMode::FadeOut;
  float Speed = 1;
  float wait = 1;

  void Fade();
};

}  // namespace camera
