// The sound card: an SDL audio device whose callback mixes the engine's
// voices. The game thread holds Lock() while it steps the engine, so the
// callback never sees a source half-changed. Without a device the mixer
// stays the silent one headless runs use.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class AudioMixer;

class AudioDevice {
 public:
  // Opens the default device for `mixer`; false (and a one-line `error`)
  // when there is none.
  bool Open(AudioMixer& mixer, std::string& error);
  ~AudioDevice();

  bool IsOpen() const { return device_ != 0; }
  // Silences the device (focus lost, minimised) or lets it play again.
  void SetPaused(bool paused);
  void Lock();
  void Unlock();
  int Rate() const { return rate_; }

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  AudioMixer* mixer_ = nullptr;
  std::uint32_t device_ = 0;
  int rate_ = 0;
  int channels_ = 0;
};

}  // namespace platform
