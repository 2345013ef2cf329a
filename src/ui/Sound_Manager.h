// The persistent one-shot player of the button-click, mission-complete and
// mission-failed sounds, and the click every screen's Music() plays.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

namespace ui {

class Sound_Manager : public platform::Behaviour {
 public:
  // The most recently created sound manager (an older one is not destroyed).
  static platform::Ref<Sound_Manager> instance;
  const platform::AudioClip* Onclick = nullptr;
  const platform::AudioClip* OnComplete = nullptr;
  const platform::AudioClip* OnFailed = nullptr;
  // The source on the same scene object, taken at creation.
  platform::Ref<platform::AudioSource> Audio;

  void OnCreated() override;
  void OnFirstFrame() override;
  void onbtnClick();
  void onComplete();
  void onFailed();
};

// The click behind every screen's Music(): the current sound manager's
// onbtnClick; an empty instance or any failure is swallowed.
void PlayClick();
// The same for the mission panels' complete and failed sounds.
void PlayComplete();
void PlayFailed();

}  // namespace ui
