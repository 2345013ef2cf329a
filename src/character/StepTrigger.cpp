#include "character/StepTrigger.h"

#include "character/StepsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"

namespace character {

void StepTrigger::OnCreated() {
  _StepsManager = Owner().GetComponentInParent<StepsManager>();
  platform::AudioSource* audio = GetComponent<platform::AudioSource>();
  if (!audio) {
    audio = &Owner().AddComponent<platform::AudioSource>();
    // It keeps the last step's clip: switching the humanoid back on must not replay it.
    audio->playOnAwake = false;
  }
  StepAudio = audio;
  audio->spatialBlend = static_cast<float>(m_SoundType);
  if (StepsManager* manager = _StepsManager.Get()) audio->volume = manager->StepsVolume;
}

void StepTrigger::OnTriggerEntered(platform::Collider&) {
  // Any collider counts: the manager's ground and water rays decide what was stepped on.
  if (StepsManager* manager = _StepsManager.Get()) manager->EnterStep(*this, Wait);
  hastrack = true;
}

void StepTrigger::OnTriggerLeft(platform::Collider&) { hastrack = false; }

// A switched-off foot hears no leaving moment, yet it has left whatever it stood in.
void StepTrigger::OnDisabled() { hastrack = false; }

}  // namespace character
