// The trigger volume on one foot: reports a step to the humanoid's
// StepsManager when the foot touches something, and plays that foot's sound.
#pragma once

#include "character/SoundType.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

namespace character {

class StepsManager;

class StepTrigger : public platform::Behaviour {
 public:
  SoundType m_SoundType = SoundType::TwoDimensionSound;
  platform::Ref<StepsManager> _StepsManager;
  platform::Ref<platform::AudioSource> StepAudio;
  float Wait = 0.2f;
  bool hastrack = false;
  bool waitrack = false;

  // True while the foot stays inside the collider it already stepped on.
  bool HasTrack() const { return hastrack; }
  void HasTrack(bool value) { hastrack = value; }

  void OnCreated() override;
  void OnTriggerEntered(platform::Collider& other) override;
  void OnTriggerLeft(platform::Collider& other) override;
  void OnDisabled() override;
};

}  // namespace character
