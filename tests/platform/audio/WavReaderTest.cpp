/*
 * Feeds the WAV reader byte arrays and checks the clip or the error that comes back. Most inputs
 * are built in memory by MakeWav from a WavShape, with the sample bytes packed by Int16s or
 * Floats; two tests read shipped sounds from disk. MakeWav's layout is fixed, and the malformed
 * cases depend on it, because they cut or patch a good file at known byte offsets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/audio/WavReader.h"

namespace {

using platform::AudioClip;
using platform::ReadWav;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, as WAV stores numbers; bits above the sixteenth are dropped.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  // The low half goes first, so 0x12345678 is written as 78 56 34 12.
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A WAV file with one fmt chunk and one data chunk; sizes as declared unless overridden.
struct WavShape {
  std::uint16_t formatTag = 1;  // PCM
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  Bytes data;
};
// Offsets that the tests below rely on: "WAVE" at 8, the fmt chunk at 12 with its size at 16, the
// data chunk at 36 with its size at 40, and samples from 44.
Bytes MakeWav(const WavShape& s) {
  Bytes b;
  PutTag(b, "RIFF");
  // Counts what follows this field: "WAVE", the fmt header and body, the data header and the
  // samples. With 16 bytes of samples that is 52, in a file of 60 bytes.
  Put32(b, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + s.data.size()));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, s.formatTag);
  Put16(b, s.channels);
  Put32(b, s.rate);
  // Bytes for one sample across all channels: 16-bit mono gives 2, 24-bit mono gives 3.
  const std::uint16_t block = static_cast<std::uint16_t>(s.channels * s.bits / 8);
  Put32(b, s.rate * block);
  Put16(b, block);
  Put16(b, s.bits);
  PutTag(b, "data");
  Put32(b, static_cast<std::uint32_t>(s.data.size()));
  b.insert(b.end(), s.data.begin(), s.data.end());
  return b;
}
Bytes Int16s(std::initializer_list<int> values) {
  Bytes b;
  // Going through 16 bits keeps the two's complement pattern of negative values: -32768 becomes
  // 0x8000, stored as 00 80.
  for (int v : values) Put16(b, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
  return b;
}
Bytes Floats(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    std::uint32_t u;
    // Copies the bit pattern; a cast would convert the value to an integer instead.
    std::memcpy(&u, &v, 4);
    Put32(b, u);
  }
  return b;
}

Bytes ReadFile(const std::string& path) {
  // A file that can't be opened yields empty bytes rather than an error, so callers assert on the
  // size first.
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

TEST(WavReader, ReadsAShippedSound) {
  const Bytes bytes = ReadFile(std::string(ZUMBREL_CONTENT_DIR) + "/sounds/Click.wav");
  ASSERT_FALSE(bytes.empty());
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(ReadWav(bytes, "Click", clip, error)) << error;
  EXPECT_EQ(clip.name, "Click");
  EXPECT_EQ(clip.channels, 1);
  EXPECT_EQ(clip.rate, 22050);
  // 44 header bytes, then 2 bytes per mono sample. This holds as long as the shipped file has no
  // extra chunks.
  EXPECT_EQ(clip.samples, static_cast<std::int64_t>((bytes.size() - 44) / 2));
  EXPECT_NEAR(clip.duration, 0.03f, 1e-4f);
  EXPECT_EQ(clip.data.size(), static_cast<std::size_t>(clip.samples));
  float peak = 0;
  for (float v : clip.data) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.5f) << "the click is audible";
  EXPECT_LE(peak, 1.0f);
}

TEST(WavReader, ConvertsEachSampleFormatToFloatsInRange) {
  struct Case {
    const char* what;
    WavShape desc;
    std::vector<float> expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Integers are scaled by half their range: in 8 bits the middle is 128, so 192 gives 64 / 128 =
  // 0.5; in 24 bits the bytes 00 00 40 are 0x400000, again 0.5. Floats are clamped to 1 at most,
  // and NaN becomes silence.
  const Case cases[] = {
      {"8-bit unsigned stereo", {1, 2, 11025, 8, {0, 128, 255, 192}}, {-1.0f, 0.0f, 127.0f / 128, 0.5f}},
      {"16-bit", {1, 1, 8000, 16, Int16s({-32768, 0, 16384, 32767})}, {-1.0f, 0.0f, 0.5f, 32767.0f / 32768}},
      {"24-bit", {1, 1, 8000, 24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}}, {-1.0f, 0.5f}},
      {"32-bit float, out-of-range and NaN tamed",
       {3, 1, 44100, 32, Floats({0.25f, -0.75f, 2.0f, nan})},
       {0.25f, -0.75f, 1.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(ReadWav(MakeWav(c.desc), "t", clip, error)) << error;
    EXPECT_EQ(clip.channels, c.desc.channels);
    EXPECT_EQ(clip.rate, static_cast<int>(c.desc.rate));
    // `samples` counts per channel while `data` holds the channels together: the stereo case has 4
    // values but 2 samples.
    EXPECT_EQ(clip.samples, static_cast<std::int64_t>(c.expected.size() / c.desc.channels));
    EXPECT_FLOAT_EQ(clip.duration, static_cast<float>(clip.samples) / clip.rate);
    ASSERT_EQ(clip.data.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip.data[i], c.expected[i], 1e-6f) << i;
  }
}

TEST(WavReader, RefusesMalformedFilesWithAClearMessageAndLeavesTheClipAlone) {
  const Bytes good = MakeWav({1, 1, 8000, 16, Int16s({1, 2, 3, 4, 5, 6, 7, 8})});
  Bytes cut = good;
  // 60 bytes become 55, leaving 11 of the 16 sample bytes that the header still declares.
  cut.resize(cut.size() - 5);
  Bytes headerCut = good;
  headerCut.resize(40);  // inside the data chunk's header
  // Joins the 12-byte RIFF header directly to the data chunk, leaving out bytes 12 to 35.
  Bytes noFmt(good.begin(), good.begin() + 12);
  noFmt.insert(noFmt.end(), good.begin() + 36, good.end());
  Bytes shortFmt = good;
  // The low byte of the fmt chunk's declared size, 16 until now.
  shortFmt[16] = 12;
  Bytes garbage(300);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // One byte over the limit. The zeros are no WAV file either, so the expected message requires
  // the size check to come first.
  Bytes huge(platform::kMaxWavBytes + 1, 0);

  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;  // what the error must contain
  };
  const Case cases[] = {
      {"empty", {}, "not a WAV file"},
      {"garbage", garbage, "not a WAV file"},
      {"RIFF of another kind",
       [] {
         Bytes b = MakeWav({});
         std::memcpy(b.data() + 8, "AVI ", 4);
         return b;
       }(),
       "not a WAV file"},
      {"cut inside the samples", cut, "truncated: the \"data\" chunk needs 16 bytes but 11 remain"},
      {"cut inside a chunk header", headerCut, "truncated: a chunk header is cut off at byte 36"},
      {"no fmt chunk", noFmt, "the \"data\" chunk comes before the \"fmt \" chunk"},
      {"fmt chunk too short", shortFmt, "the \"fmt \" chunk is too short (12 bytes)"},
      {"no data chunk", Bytes(good.begin(), good.begin() + 36), "no \"data\" chunk"},
      {"no channels", MakeWav({1, 0, 8000, 16, Int16s({1, 2})}), "sound \"x\": "},
      {"no sample rate", MakeWav({1, 1, 0, 16, Int16s({1, 2})}), "sound \"x\": "},
      {"unknown encoding", MakeWav({0x55, 1, 8000, 16, Int16s({1, 2})}), "sound \"x\": "},
      {"no samples", MakeWav({1, 1, 8000, 16, {}}), "no samples"},
      {"too large", huge, "file too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioClip clip;
    // A marker that a refused read must not overwrite.
    clip.name = "untouched";
    std::string error;
    EXPECT_FALSE(ReadWav(c.bytes, "x", clip, error));
    // Searching backwards from position 0 matches only at the start, so this is a prefix check.
    EXPECT_EQ(error.rfind("sound \"x\": ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::strlen("sound \"x\": ")) << "the reason is given";
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(clip.name, "untouched");
    EXPECT_TRUE(clip.data.empty());
  }
}

TEST(WavReader, EveryCutOffPrefixOfARealFileIsRefused) {
  const Bytes bytes = ReadFile(std::string(ZUMBREL_CONTENT_DIR) + "/sounds/StepConcrete.wav");
  ASSERT_GT(bytes.size(), 44u);
  int refused = 0;
  // Stops short of the full length, which would be accepted. Steps of 7 let the cuts fall on odd
  // and even bytes, in headers and samples alike.
  for (std::size_t n = 0; n < bytes.size(); n += 7) {
    AudioClip clip;
    std::string error;
    if (!ReadWav(std::span(bytes.data(), n), "p", clip, error)) ++refused;
  }
  // The loop's number of rounds, size / 7 rounded up: 100 bytes would give 15 prefixes, from 0 to
  // 98.
  EXPECT_EQ(refused, static_cast<int>((bytes.size() + 6) / 7)) << "a cut-off file is never played short";
}

}  // namespace
