/*
 * Plays small hand-made clips through AudioSource components and checks the mixer's output sample
 * by sample. A source starts a voice in the mixer service, which the fixture takes from a test
 * engine; the voices then advance when a test calls Mix, which fills a buffer with their sum.
 * Clips are passed by pointer, so each test keeps its clips alive while it mixes. They have a rate
 * of 100, so at pitch 1 an output rate of 100 reads one clip sample per frame.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/Testing.h"

namespace {

using platform::AudioClip;
using platform::AudioMixer;
using platform::AudioSource;

AudioClip MakeClip(std::string name, int channels, int rate, std::vector<float> data) {
  AudioClip c;
  c.name = std::move(name);
  c.channels = channels;
  c.rate = rate;
  // Counts samples per channel, so two stereo values make one sample. The size has to be read
  // before data is moved from below.
  c.samples = static_cast<std::int64_t>(data.size()) / channels;
  c.duration = static_cast<float>(c.samples) / rate;
  c.data = std::move(data);
  return c;
}

void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << "sample " << i;
}

class AudioMixerTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  // Initialised from the engine, so t must stay declared above it.
  AudioMixer& mixer = t.engine().GetService<AudioMixer>();

  AudioSource& Source(const std::string& name, float volume = 1) {
    auto& s = t.engine().CreateObject(name).AddComponent<AudioSource>();
    s.volume = volume;
    return s;
  }
  std::vector<float> Mix(int frames, int rate, int channels) {
    // The filler 99 exposes any value that Mix leaves unwritten.
    std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);
    mixer.Mix(out.data(), frames, rate, channels);
    return out;
  }
};

TEST_F(AudioMixerTest, SumsVoicesWithTheirVolumesAndEndsEachAfterItsLastSample) {
  const AudioClip a = MakeClip("A", 1, 100, {0.25f, 0.25f, 0.25f, 0.25f});
  const AudioClip b = MakeClip("B", 1, 100, {0.5f, 0.5f});
  AudioSource& s1 = Source("One");
  AudioSource& s2 = Source("Two", 0.5f);
  s1.PlayOneShot(&a);
  s2.PlayOneShot(&b, 0.5f);
  // The second voice adds 0.5 * 0.5 * 0.5 = 0.125 (sample, source volume, shot volume) to 0.25
  // until its two samples run out.
  ExpectSamples(Mix(6, 100, 1), {0.375f, 0.375f, 0.25f, 0.25f, 0.0f, 0.0f});
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  EXPECT_FALSE(s1.IsPlaying());
  ExpectSamples(Mix(2, 100, 1), {0.0f, 0.0f});  // silence still clears the buffer
}

TEST_F(AudioMixerTest, MapsChannelsBetweenClipAndOutput) {
  const AudioClip mono = MakeClip("Mono", 1, 100, {0.5f});
  const AudioClip stereo = MakeClip("Stereo", 2, 100, {0.2f, -0.6f});
  struct Case {
    const AudioClip* clip;
    int outChannels;
    std::vector<float> expected;
  };
  // Stereo to mono averages, (0.2 - 0.6) / 2 = -0.2; surplus outputs repeat the clip's last
  // channel.
  const Case cases[] = {
      {&mono, 2, {0.5f, 0.5f}},
      {&stereo, 2, {0.2f, -0.6f}},
      {&stereo, 1, {-0.2f}},
      {&stereo, 4, {0.2f, -0.6f, -0.6f, -0.6f}},
  };
  AudioSource& s = Source("S");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip->name + " to " + std::to_string(c.outChannels));
    s.PlayOneShot(c.clip);
    const auto out = Mix(1, 100, c.outChannels);
    ASSERT_EQ(out.size(), c.expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.expected[i]) << i;
  }
}

TEST_F(AudioMixerTest, ResamplesByRateAndPitchWithLinearInterpolation) {
  const AudioClip ramp = MakeClip("Ramp", 1, 100, {0.0f, 0.4f, 0.8f});
  AudioSource& s = Source("S");
  s.PlayOneShot(&ramp);
  // Each output frame advances half a clip sample. Position 2.5 has no next sample to blend with,
  // so the last one is held; 3 is the end.
  ExpectSamples(Mix(7, 200, 1), {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.8f, 0.0f});

  s.pitch = 2;
  s.PlayOneShot(&ramp);
  // Pitch 2 reads positions 0 and 2; 4 is past the end.
  ExpectSamples(Mix(3, 100, 1), {0.0f, 0.8f, 0.0f});
}

TEST_F(AudioMixerTest, ALoopingVoiceWrapsAround) {
  const AudioClip clip = MakeClip("L", 1, 100, {0.1f, 0.2f, 0.3f});
  AudioSource& s = Source("S");
  s.loop = true;
  s.clip = &clip;
  s.Play();
  ExpectSamples(Mix(7, 100, 1), {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f});
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioMixerTest, WhenEveryVoiceIsBusyTheOldestIsCut) {
  std::vector<AudioClip> clips;
  // The clips are all added before an address is taken, since growing the vector could move them.
  // No Mix runs in this test, so no voice ends by reaching its last sample.
  for (int i = 0; i <= AudioMixer::kMaxVoices; ++i) clips.push_back(MakeClip("C" + std::to_string(i), 1, 100, {0.0f}));
  AudioSource& first = Source("First");
  AudioSource& rest = Source("Rest");
  first.PlayOneShot(&clips[0]);
  for (int i = 1; i < AudioMixer::kMaxVoices; ++i) rest.PlayOneShot(&clips[static_cast<std::size_t>(i)]);
  EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
  EXPECT_TRUE(first.IsPlaying());
  rest.PlayOneShot(&clips.back());
  EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
  EXPECT_FALSE(first.IsPlaying());
}

TEST_F(AudioMixerTest, TheRecordKeepsTheLatestPlaysInOrder) {
  const AudioClip clip = MakeClip("Tick", 1, 100, {0.0f});
  AudioSource& s = Source("A source whose name is longer than the room a short string has");
  const auto total = AudioMixer::kRecordCapacity + 10;
  // The volume doubles as a serial number: the ten oldest plays drop out of the record, so the
  // first one kept carries 10.
  for (std::size_t i = 0; i < total; ++i) s.PlayOneShot(&clip, static_cast<float>(i));
  EXPECT_EQ(mixer.PlayCount(), total);
  const auto played = mixer.Played();
  ASSERT_EQ(played.size(), AudioMixer::kRecordCapacity);
  EXPECT_FLOAT_EQ(played.front().volume, 10.0f);
  EXPECT_FLOAT_EQ(played.back().volume, static_cast<float>(total - 1));
  EXPECT_EQ(played.back().source, s.Owner().Name());
  mixer.ClearPlayed();
  EXPECT_TRUE(mixer.Played().empty());
}

}  // namespace
