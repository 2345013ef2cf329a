#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/math/Math.h"

namespace platform {

namespace {
// Longest names recorded without a heap allocation once the ring is warm.
constexpr std::size_t kRecordedNameRoom = 64;

float PitchOf(const AudioSource& s) { return std::isfinite(s.pitch) ? Clamp(s.pitch, 0.0f, 3.0f) : 1.0f; }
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
  v.cursor = std::fmod(v.cursor, length);
  return true;
}

void AudioMixer::Advance(double seconds) {
  for (auto& v : voices_) {
    if (!v.clip) continue;
    const AudioSource* source = SourceOf(v);
    if (!source || !Move(v, *source, seconds * v.clip->rate * PitchOf(*source))) v.clip = nullptr;
  }
}

void AudioMixer::Mix(float* out, int frames, int rate, int channels) {
  if (frames <= 0 || channels <= 0) return;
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
    const float gain = v.volumeScale * VolumeOf(*source);
    const double step = static_cast<double>(clip.rate) / rate * PitchOf(*source);
    const bool looping = !v.oneShot && source->loop;
    const std::int64_t last = clip.samples - 1;
    for (int f = 0; f < frames; ++f) {
      const auto i0 = static_cast<std::int64_t>(v.cursor);
      const auto t = static_cast<float>(v.cursor - static_cast<double>(i0));
      const std::int64_t i1 = i0 < last ? i0 + 1 : (looping ? 0 : last);
      const auto at = [&](int c) { return clip.Sample(i0, c) + (clip.Sample(i1, c) - clip.Sample(i0, c)) * t; };
      float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels);
      if (channels == 1 && clip.channels > 1) {
        float sum = 0;
        for (int c = 0; c < clip.channels; ++c) sum += at(c);
        frame[0] += gain * sum / static_cast<float>(clip.channels);
      } else {
        for (int c = 0; c < channels; ++c) frame[c] += gain * at(std::min(c, clip.channels - 1));
      }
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
  for (std::uint64_t k = playCount_ - n; k < playCount_; ++k) out.push_back(records_[k % kRecordCapacity]);
  return out;
}

}  // namespace platform
