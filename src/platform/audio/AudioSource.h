// A component that plays audio clips from its scene object: one clip at a
// time with Play, and any number of overlapping one-shots.
//
// Playing time is unscaled: a sound runs to its end in real time even while
// the game's time scale is 0 (a paused game still finishes its click), and
// IsPlaying turns false once duration / pitch seconds of unscaled time have
// passed, or when the mixer has mixed that far in the window build.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioSource final : public Behaviour {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;         // 0 to 1; read live while the source plays
  float pitch = 1;          // playback rate, clamped to [0, 3]; 0 holds the sound
  bool loop = false;        // the clip started by Play repeats until Stop
  float spatialBlend = 0;   // 0 flat 2D, 1 fully positional 3D
  bool music = false;       // plays on the music volume rather than the effects one
  bool playOnAwake = true;  // play `clip` whenever the source becomes enabled

  // Starts `clip` from its beginning, cutting the clip this source was
  // playing (one-shots go on). Nothing without a clip; a warning when the
  // source is not active and enabled.
  void Play();
  // Stops everything this source plays, one-shots included.
  void Stop();
  // Plays `oneShot` once over whatever is playing, at volumeScale × volume.
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
  // Whether any sound of this source is still sounding.
  bool IsPlaying() const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace platform
