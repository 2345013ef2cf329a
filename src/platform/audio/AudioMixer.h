// The audio mixer: the voices that sound now, the mixing of them into a
// float buffer, and a record of what played.
//
// Headless there is no device: the mixer is silent, moves its voices on by
// the frame's unscaled time and records every play so that tests can assert
// on it. The window build opens an SDL audio device whose callback calls
// Mix (under the device lock) and switches SetDeviceClock on, so that
// voices advance by what the device consumed instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace platform {

class AudioSource;

// One play, as recorded.
struct PlayRecord {
  std::string clip;    // the clip's name
  std::string source;  // the name of the source's scene object
  float volume = 0;    // the source's volume, times the one-shot's scale
  float spatialBlend = 0;
  bool oneShot = false;
  double time = 0;  // unscaled seconds since the engine started
  std::uint64_t frame = 0;
};

class AudioMixer final : public Service {
 public:
  static constexpr int kMaxVoices = 32;
  static constexpr std::size_t kRecordCapacity = 256;

  explicit AudioMixer(Engine& engine);
  void OnInput() override;

  // A new voice of `source`; when every voice is busy the oldest is cut.
  void Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
  // Ends the voices of `source`; `oneShotsToo` false ends only its Play voice.
  void StopSource(const AudioSource& source, bool oneShotsToo = true);
  bool IsPlaying(const AudioSource& source) const;
  int ActiveVoices() const;

  // Adds every voice, at `rate` sample frames per second and `channels`
  // interleaved channels, into `out` after clearing it, and moves the voices
  // on by `frames`. Mono clips go to every channel; a mono output takes the
  // average of a clip's channels.
  void Mix(float* out, int frames, int rate, int channels);
  // Moves the voices on by wall-clock seconds without producing samples.
  void Advance(double seconds);
  // On when a device drives the voices through Mix; off headless.
  void SetDeviceClock(bool on) { deviceClock_ = on; }

  // What Mix hears: 3D sources (by their spatial blend) fade with distance
  // from the listener and pan by the side they lie on.
  struct Listener {
    Vec3 position{0};
    Vec3 right{1, 0, 0};
  };
  void SetListener(const Listener& listener) { listener_ = listener; }
  // Bus volumes, 0 to 1: every voice times master, and music or effects.
  void SetVolumes(float master, float music, float effects);
  struct Volumes {
    float master, music, effects;
  };
  Volumes BusVolumes() const { return {master_, music_, effects_}; }
  // The left and right gain of a source heard by `listener` (before bus and
  // source volumes): full and centred for a 2D source; a 3D one at distance
  // d > 1 is heard at 1/d, panned with equal power.
  static Vec2 SpatialGains(Vec3 source, float spatialBlend, const Listener& listener);

  // The latest plays (at most kRecordCapacity), oldest first.
  std::vector<PlayRecord> Played() const;
  std::uint64_t PlayCount() const { return playCount_; }
  void ClearPlayed() { playCount_ = 0; }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    ObjectId source;
    double cursor = 0;  // position in the clip, in sample frames
    float volumeScale = 1;
    bool oneShot = false;
    std::uint64_t serial = 0;  // start order, for cutting the oldest
  };
  // The source of a live voice, or null (then the voice ends).
  AudioSource* SourceOf(const Voice& v) const;
  // Moves a voice on by `frames` of its own clip; false when it has ended.
  static bool Move(Voice& v, const AudioSource& source, double frames);
  void Record(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot);

  Engine& engine_;
  std::array<Voice, kMaxVoices> voices_{};
  std::uint64_t serial_ = 0;
  bool deviceClock_ = false;
  Listener listener_;
  float master_ = 1, music_ = 1, effects_ = 1;
  std::vector<PlayRecord> records_;  // a ring of kRecordCapacity, strings sized once
  std::uint64_t playCount_ = 0;
};

}  // namespace platform
