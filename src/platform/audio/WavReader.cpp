/*
 * Checks the chunk layout of a WAV held in memory, lets SDL decode it, and converts the samples to
 * floats in an AudioClip. CheckLayout runs before SDL sees the bytes, and ToFloats runs on the
 * buffer SDL returns. The clip is built in a local and moved to the caller only after the last
 * check, so no failure leaves a half-filled result. Helpers report a bare reason, and ReadWav puts
 * the sound's name in front of it.
 */
#include "platform/audio/WavReader.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "platform/math/Math.h"

namespace platform {

namespace {

// Builds the value from little-endian bytes one at a time, so neither alignment nor the machine's
// byte order matters: 10 01 00 00 in hex gives 272.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// SDL decodes the formats; this walk only makes sure the chunk layout fits
// the bytes, so that a cut-off file is refused rather than played short.
bool CheckLayout(std::span<const std::uint8_t> b, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  bool fmt = false, data = false;
  // The chunks begin after "RIFF", a 4-byte size and "WAVE"; that size is not compared with the
  // real length.
  std::size_t at = 12;
  while (at < b.size()) {
    if (b.size() - at < 8) {
      error = "truncated: a chunk header is cut off at byte " + std::to_string(at);
      return false;
    }
    const std::uint32_t size = U32(b.data() + at + 4);
    // Cannot wrap below zero, because at least 8 bytes were just found. Comparing size with what
    // is left also avoids an overflow in adding it to the offset.
    const std::size_t left = b.size() - at - 8;
    const bool isFmt = std::memcmp(b.data() + at, "fmt ", 4) == 0;
    const bool isData = std::memcmp(b.data() + at, "data", 4) == 0;
    if (size > left) {
      error = "truncated: the \"" + std::string(reinterpret_cast<const char*>(b.data() + at), 4) + "\" chunk needs " +
              std::to_string(size) + " bytes but " + std::to_string(left) + " remain";
      return false;
    }
    if (isFmt) {
      if (size < 16) {
        error = "the \"fmt \" chunk is too short (" + std::to_string(size) + " bytes)";
        return false;
      }
      fmt = true;
    }
    if (isData) {
      if (!fmt) {
        error = "the \"data\" chunk comes before the \"fmt \" chunk";
        return false;
      }
      data = true;
      // Nothing after the sample data is inspected.
      break;
    }
    // Chunks are padded to an even length, so one of 5 bytes moves the offset by 8 + 5 + 1 = 14.
    // If the pad byte is absent at the very end, the offset passes the end and the loop simply
    // stops.
    at += 8 + static_cast<std::size_t>(size) + (size & 1u);
  }
  if (!fmt || !data) {
    error = std::string("no \"") + (fmt ? "data" : "fmt ") + "\" chunk";
    return false;
  }
  return true;
}

bool ToFloats(const std::uint8_t* p, std::size_t bytes, SDL_AudioFormat format, std::vector<float>& out,
              std::string& error) {
  switch (format) {
    case AUDIO_U8:
      out.resize(bytes);
      // Unsigned bytes centre on 128: 0 becomes -1, 128 becomes 0 and 255 about 0.992.
      for (std::size_t i = 0; i < bytes; ++i) out[i] = (static_cast<float>(p[i]) - 128.0f) / 128.0f;
      return true;
    case AUDIO_S16LSB:
      out.resize(bytes / 2);
      for (std::size_t i = 0; i < out.size(); ++i) {
        // The cast to a signed type restores the sign: bytes 00 80 in hex make 0x8000, which is
        // -32768 and so -1.0.
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2 * i] | p[2 * i + 1] << 8));
        out[i] = static_cast<float>(v) / 32768.0f;
      }
      return true;
    case AUDIO_S32LSB:
      out.resize(bytes / 4);
      for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(static_cast<std::int32_t>(U32(p + 4 * i))) / 2147483648.0f;
      return true;
    case AUDIO_F32LSB:
      out.resize(bytes / 4);
      for (std::size_t i = 0; i < out.size(); ++i) {
        float v;
        std::memcpy(&v, p + 4 * i, 4);
        // A NaN or infinity would poison every buffer it is mixed into.
        out[i] = std::isfinite(v) ? Clamp(v, -1.0f, 1.0f) : 0.0f;
      }
      return true;
    default:
      error = "unsupported sample format " + std::to_string(format);
      return false;
  }
}

}  // namespace

bool ReadWav(std::span<const std::uint8_t> bytes, const std::string& name, AudioClip& out, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = "sound \"" + name + "\": " + why;
    return false;
  };
  // Besides bounding memory, the limit keeps the size within int for the cast in the SDL call
  // below.
  if (bytes.size() > kMaxWavBytes)
    return fail("file too large (" + std::to_string(bytes.size()) + " bytes; at most " + std::to_string(kMaxWavBytes) +
                ")");
  std::string why;
  if (!CheckLayout(bytes, why)) return fail(why);

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  SDL_AudioSpec desc{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw itself, on failure as well, so it must not be closed again here.
  if (!SDL_LoadWAV_RW(rw, 1, &desc, &buffer, &length)) return fail(SDL_GetError());

  AudioClip clip;
  clip.name = name;
  clip.channels = desc.channels;
  clip.rate = desc.freq;
  const bool converted = ToFloats(buffer, length, desc.format, clip.data, why);
  // The floats are a copy, so the SDL buffer is released before the result is checked and both
  // outcomes free it.
  SDL_FreeWAV(buffer);
  if (!converted) return fail(why);
  // Must come before the divisions by channels and rate below.
  if (clip.channels <= 0 || clip.rate <= 0) return fail("no channels or no sample rate");
  // Counts whole frames: 7 values in 2 channels give 3 frames, and the data is then cut to 6
  // values.
  clip.samples = static_cast<std::int64_t>(clip.data.size()) / clip.channels;
  clip.data.resize(static_cast<std::size_t>(clip.samples * clip.channels));  // drop a partial last frame
  if (clip.samples == 0) return fail("no samples");
  clip.duration = static_cast<float>(static_cast<double>(clip.samples) / clip.rate);
  out = std::move(clip);
  return true;
}

}  // namespace platform
