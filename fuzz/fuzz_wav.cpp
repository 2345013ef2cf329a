// Feeds arbitrary bytes to the WAV reader: it must refuse them with a
// message or return a clip whose numbers agree with each other.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::AudioClip clip;
  std::string error;
  if (!platform::ReadWav(std::span(data, size), "fuzz", clip, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (clip.channels <= 0 || clip.rate <= 0 || clip.samples <= 0) __builtin_trap();
  if (clip.data.size() != static_cast<std::size_t>(clip.samples) * static_cast<std::size_t>(clip.channels))
    __builtin_trap();
  if (!(clip.duration > 0)) __builtin_trap();
  for (float v : clip.data)
    if (!(v >= -1.0f && v <= 1.0f)) __builtin_trap();
  return 0;
}
