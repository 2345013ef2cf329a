/*
 * Keeps a fixed set of voices, each with a clip, a cursor and the id of its source; a null clip
 * marks a free slot. Start fills a slot and logs the play, and the cursors then move through
 * Advance or Mix. OnInput calls Advance only while the device clock is off, or the same voices
 * would move twice. Volume, pitch and loop are read from the source as the voices move, so changes
 * take effect on sounds already playing.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/math/Math.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
// Longest names recorded without a heap allocation once the ring is warm.
constexpr std::size_t kRecordedNameRoom = 64;

// A pitch of 5 plays at 3, a negative one holds at 0, and NaN or infinity falls back to normal
// speed.
float PitchOf(const AudioSource& s) { return std::isfinite(s.pitch) ? Clamp(s.pitch, 0.0f, 3.0f) : 1.0f; }
// A volume that is not finite counts as 0, which keeps it out of the summed samples.
float VolumeOf(const AudioSource& s) { return std::isfinite(s.volume) ? Clamp01(s.volume) : 0.0f; }
}  // namespace

AudioMixer::AudioMixer(Engine& engine) : engine_(engine), records_(kRecordCapacity) {
  for (auto& r : records_) {
    r.clip.reserve(kRecordedNameRoom);
    r.source.reserve(kRecordedNameRoom);
  }
}

void AudioMixer::OnInput() {
  if (!deviceClock_) Advance(engine_.GetClock().UnscaledDelta());
}

AudioSource* AudioMixer::SourceOf(const Voice& v) const {
  return static_cast<AudioSource*>(handles::Resolve(v.source));
}

void AudioMixer::Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
  Voice* slot = nullptr;
  for (auto& v : voices_)
    if (!v.clip) {
      slot = &v;
      break;
    }
  // Serials grow with each start, so the lowest one belongs to the voice that began first,
  // whichever source owns it.
  if (!slot)
    slot = &*std::min_element(voices_.begin(), voices_.end(),
                              [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
  *slot = Voice{&clip, source.Id(), 0.0, volumeScale, oneShot, ++serial_};
  Record(source, clip, VolumeOf(source) * volumeScale, oneShot);
}

void AudioMixer::StopSource(const AudioSource& source, bool oneShotsToo) {
  for (auto& v : voices_)
    if (v.clip && v.source == source.Id() && (oneShotsToo || !v.oneShot)) v.clip = nullptr;
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
  for (const auto& v : voices_)
    if (v.clip && v.source == source.Id()) return true;
  return false;
}

int AudioMixer::ActiveVoices() const {
  int n = 0;
  for (const auto& v : voices_) n += v.clip ? 1 : 0;
  return n;
}

bool AudioMixer::Move(Voice& v, const AudioSource& source, double frames) {
  const auto length = static_cast<double>(v.clip->samples);
  v.cursor += frames;
  if (v.cursor < length) return true;
  if (v.oneShot || !source.loop) return false;
  // Keeps the overshoot so that loops stay in time: at length 1000 a cursor of 1000.5 becomes 0.5.
  v.cursor = std::fmod(v.cursor, length);
  return true;
}

void AudioMixer::Advance(double seconds) {
  for (auto& v : voices_) {
    if (!v.clip) continue;
    const AudioSource* source = SourceOf(v);
    // At pitch 2, 0.1 seconds of a 44100 Hz clip moves the cursor 8820 frames. A voice whose
    // source is gone ends here too.
    if (!source || !Move(v, *source, seconds * v.clip->rate * PitchOf(*source))) v.clip = nullptr;
  }
}

void AudioMixer::SetVolumes(float master, float music, float effects) {
  auto fix = [](float v) { return std::isfinite(v) ? Clamp01(v) : 1.0f; };
  master_ = fix(master);
  music_ = fix(music);
  effects_ = fix(effects);
}

// A source 4 units to the right at blend 1 has side 1 and fade 0.25, so the angle is a quarter
// turn and the gains are about 0 and 0.35. Straight ahead the angle is an eighth turn and both
// sides get the fade alone.
Vec2 AudioMixer::SpatialGains(Vec3 source, float spatialBlend, const Listener& listener) {
  const float blend = std::isfinite(spatialBlend) ? Clamp01(spatialBlend) : 0.0f;
  if (blend <= 0) return Vec2(1);
  const Vec3 to = source - listener.position;
  const float d = glm::length(to);
  // A position that is not finite gives no direction or distance, so only the flat share of the
  // blend is heard.
  if (!std::isfinite(d)) return Vec2(1.0f - blend);
  const float fade = d > 1 ? 1.0f / d : 1.0f;
  // Almost on top of the listener there is no usable direction, so the sound stays centred and
  // nothing is divided by zero.
  const float side = d > 1e-4f ? Clamp(glm::dot(to / d, listener.right), -1.0f, 1.0f) : 0.0f;
  // Equal power: the centre hears both sides at 1/sqrt(2), scaled back to 1.
  const float angle = (side * blend + 1) * 0.25f * 3.14159265f;
  const float sqrt2 = 1.41421356f;
  const float gain = 1 + (fade - 1) * blend;
  return Vec2(std::cos(angle), std::sin(angle)) * sqrt2 * gain;
}

void AudioMixer::Mix(float* out, int frames, int rate, int channels) {
  if (frames <= 0 || channels <= 0) return;
  // Cleared before the rate check, so a bad rate or an idle mixer yields silence; the voices below
  // only add to the buffer.
  std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f);
  if (rate <= 0) return;
  for (auto& v : voices_) {
    if (!v.clip) continue;
    const AudioSource* source = SourceOf(v);
    if (!source) {
      v.clip = nullptr;
      continue;
    }
    const AudioClip& clip = *v.clip;
    const float gain = v.volumeScale * VolumeOf(*source) * master_ * (source->music ? music_ : effects_);
    const Vec2 sides = SpatialGains(source->Node().Position(), source->spatialBlend, listener_);
    // A 22050 Hz clip on a 44100 Hz output at pitch 1 steps 0.5 clip frames per output frame, so
    // every other one is interpolated.
    const double step = static_cast<double>(clip.rate) / rate * PitchOf(*source);
    const bool looping = !v.oneShot && source->loop;
    const std::int64_t last = clip.samples - 1;
    for (int f = 0; f < frames; ++f) {
      const auto i0 = static_cast<std::int64_t>(v.cursor);
      const auto t = static_cast<float>(v.cursor - static_cast<double>(i0));
      // When looping, the last frame blends towards the first to join the seam; otherwise it
      // blends with itself, so no index passes the end.
      const std::int64_t i1 = i0 < last ? i0 + 1 : (looping ? 0 : last);
      const auto at = [&](int c) { return clip.Sample(i0, c) + (clip.Sample(i1, c) - clip.Sample(i0, c)) * t; };
      float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels);
      if (channels == 1 && clip.channels > 1) {
        float sum = 0;
        for (int c = 0; c < clip.channels; ++c) sum += at(c);
        frame[0] += gain * 0.5f * (sides.x + sides.y) * sum / static_cast<float>(clip.channels);
      } else {
        for (int c = 0; c < channels; ++c) {
          // Stereo out: the first two channels take the pan; a mono clip feeds both.
          const float pan = channels >= 2 && c < 2 ? sides[c] : 0.5f * (sides.x + sides.y);
          // Output channels beyond the clip's last one repeat that last channel.
          frame[c] += gain * pan * at(std::min(c, clip.channels - 1));
        }
      }
      // A voice that ends inside the buffer adds nothing to the remaining frames.
      if (!Move(v, *source, step)) {
        v.clip = nullptr;
        break;
      }
    }
  }
}

void AudioMixer::Record(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot) {
  PlayRecord& r = records_[playCount_ % kRecordCapacity];
  r.clip = clip.name;
  r.source = source.Owner().Name();
  r.volume = volume;
  r.spatialBlend = source.spatialBlend;
  r.oneShot = oneShot;
  r.time = engine_.GetClock().UnscaledTime();
  r.frame = engine_.GetClock().FrameCount();
  ++playCount_;
}

std::vector<PlayRecord> AudioMixer::Played() const {
  const std::uint64_t n = std::min<std::uint64_t>(playCount_, kRecordCapacity);
  std::vector<PlayRecord> out;
  out.reserve(n);
  // After 300 plays n is 256 and k runs from 44 to 299, which reads slots 44 to 255 and then 0 to
  // 43.
  for (std::uint64_t k = playCount_ - n; k < playCount_; ++k) out.push_back(records_[k % kRecordCapacity]);
  return out;
}

}  // namespace platform
