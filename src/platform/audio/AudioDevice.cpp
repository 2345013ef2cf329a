/*
 * Opens an SDL device that starts out paused, stores the rate and channel count it really got, and
 * only then lets it run, because SDL calls Callback from its own thread. Callback turns each byte
 * count into frames for the mixer's Mix. The destructor closes the device before it hands the
 * clock back, so the mixer must still exist then.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioMixer.h"

namespace platform {

bool AudioDevice::Open(AudioMixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio device (") + SDL_GetError() + "); the game plays silent";
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  mixer_ = &mixer;
  // Rate and channels may differ from the request but the format may not, so Callback can treat
  // its stream as floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    error = std::string("no audio device (") + SDL_GetError() + "); the game plays silent";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = got.freq;
  channels_ = got.channels;
  mixer.SetDeviceClock(true);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

AudioDevice::~AudioDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  if (mixer_) mixer_->SetDeviceClock(false);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}
void AudioDevice::Lock() {
  if (device_) SDL_LockAudioDevice(device_);
}
void AudioDevice::Unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  // With 8192 bytes and 2 channels this gives 8192 / 4 / 2 = 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / (d->channels_ > 0 ? d->channels_ : 1);
  d->mixer_->Mix(reinterpret_cast<float*>(stream), frames, d->rate_, d->channels_);
}

}  // namespace platform
