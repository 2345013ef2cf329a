/*
 * Turns component calls into voices of the engine's mixer and keeps no playing state of its own.
 * Play and PlayOneShot ask the engine for the mixer service, while Stop and IsPlaying settle for
 * one that already exists. Enabling the component may start its clip, and disabling it ends all
 * its voices.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
// The mixer only if one exists: stopping must not create one (engine shutdown).
AudioMixer* ExistingMixer() { return Engine::HasCurrent() ? Engine::Current().FindService<AudioMixer>() : nullptr; }
}  // namespace

void AudioSource::Play() {
  if (!clip) return;
  if (!IsActiveAndEnabled()) {
    LogWarning("Can not play a disabled audio source", Owner().Name());
    return;
  }
  AudioMixer& mixer = Engine::Current().GetService<AudioMixer>();
  // Start takes a slot without looking for earlier voices of this source, so without this step two
  // Play voices would overlap.
  mixer.StopSource(*this, false);
  mixer.Start(*this, *clip, 1.0f, false);
}

void AudioSource::Stop() {
  if (AudioMixer* mixer = ExistingMixer()) mixer->StopSource(*this);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    LogWarning("PlayOneShot was called with no audio clip", Owner().Name());
    return;
  }
  if (!IsActiveAndEnabled()) {
    LogWarning("Can not play a disabled audio source", Owner().Name());
    return;
  }
  Engine::Current().GetService<AudioMixer>().Start(*this, *oneShot, volumeScale, true);
}

bool AudioSource::IsPlaying() const {
  const AudioMixer* mixer = ExistingMixer();
  return mixer && mixer->IsPlaying(*this);
}

void AudioSource::OnEnabled() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisabled() { Stop(); }

}  // namespace platform
