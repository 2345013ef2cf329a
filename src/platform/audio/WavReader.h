// Reads a WAV file from memory into an AudioClip. Every reader of outside
// bytes refuses what it cannot trust with one clear message instead of
// guessing: truncated chunks, missing chunks, sizes beyond the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

// Clips are short sound effects; anything larger is refused before decoding.
inline constexpr std::size_t kMaxWavBytes = 16u << 20;

// True with `out` filled (named `name`); false with `error` set and `out` untouched.
bool ReadWav(std::span<const std::uint8_t> bytes, const std::string& name, AudioClip& out, std::string& error);

}  // namespace platform
