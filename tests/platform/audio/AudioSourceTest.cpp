/*
 * Plays sounds through an AudioSource loaded from a small JSON scene and checks the outcome in the
 * mixer, which keeps a record of started plays and a count of active voices. The fixture loads one
 * speaker object, makes silent clips of known length and steps the engine frame by frame. Since
 * those clips hold no sound, the tests look at records, voice counts and the number of frames
 * until playing ends. Engine, mixer and clip cache are shared within a test, so cases that run in
 * a loop load a fresh source each time.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipCache.h"
#include "support/Testing.h"

namespace {

using platform::AudioClip;
using platform::AudioMixer;
using platform::AudioSource;

// One object "Speaker" with an AudioSource configured by `fields`.
std::string SpeakerScene(const std::string& fields, bool enabled = true) {
  // `fields` is pasted in unquoted, so it must be a complete JSON object. The speaker is object 0
  // and its source component 0, which is where the error path
  // "/objects/0/components/0/fields/clip" comes from.
  return R"({"scene": "Audio", "objects": [{"name": "Speaker", "components": [
             {"type": "AudioSource", "enabled": )" +
         std::string(enabled ? "true" : "false") + R"(, "fields": )" + fields + "}]}]}";
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Must stay above the two references, which are initialised from it in declaration order.
  testing_support::TestEngine t;
  AudioMixer& mixer = t.engine().GetService<AudioMixer>();
  platform::ClipCache& clips = t.engine().GetService<platform::ClipCache>();

  AudioSource& Load(const std::string& fields, bool enabled = true) {
    t.Load(SpeakerScene(fields, enabled));
    return *t.Object("Speaker").GetComponent<AudioSource>();
  }
  // A silent clip lasting exactly `seconds` at 64 frames per second (exact in floats).
  const AudioClip& Clip(const std::string& name, double seconds) {
    AudioClip c;
    c.name = name;
    c.channels = 1;
    c.rate = 64;
    // The cast drops fractions, so pass multiples of 1/64: 0.5 s gives 32 samples, 0.125 s gives
    // 8.
    c.samples = static_cast<std::int64_t>(seconds * 64);
    c.duration = static_cast<float>(seconds);
    c.data.assign(static_cast<std::size_t>(c.samples), 0.0f);
    // Tests keep the address of the returned clip, even across scene loads, so the cache has to
    // own it at a stable place.
    return clips.Add(std::move(c));
  }
  // Frames of 1/64 s until the source stops (at most `limit`).
  int FramesUntilSilent(const AudioSource& s, int limit = 1000) {
    int n = 0;
    // The limit keeps a source that never stops from hanging the test; such a source makes the
    // result equal `limit`.
    while (s.IsPlaying() && n < limit) {
      t.Frames(1, 1.0 / 64);
      ++n;
    }
    return n;
  }
};

TEST_F(AudioSourceTest, FieldsAndClipAreReadFromTheScene) {
  const AudioSource& s = Load(R"({"clip": "StepGrass.wav", "volume": 0.2, "pitch": 1.5, "loop": true,
                                   "spatialBlend": 1, "playOnAwake": false})");
  ASSERT_NE(s.clip, nullptr);
  // The scene names the file with its extension, while the clip's name goes without it.
  EXPECT_EQ(s.clip->name, "StepGrass");
  EXPECT_EQ(s.clip->rate, 22050);
  EXPECT_FLOAT_EQ(s.volume, 0.2f);
  EXPECT_FLOAT_EQ(s.pitch, 1.5f);
  EXPECT_TRUE(s.loop);
  EXPECT_FLOAT_EQ(s.spatialBlend, 1.0f);
  EXPECT_FALSE(s.playOnAwake);
  EXPECT_FALSE(s.IsPlaying());
  std::string error;
  EXPECT_EQ(clips.Get("StepGrass", error), s.clip) << "one clip per name";
}

TEST_F(AudioSourceTest, AnUnknownSoundStopsTheLoadNamingTheNearestSounds) {
  EXPECT_EQ(t.engine().Scenes().LoadNow(SpeakerScene(R"({"clip": "StepGras"})"), "speaker.json"), nullptr);
  const auto errors = t.log().Texts(platform::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("speaker.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("/objects/0/components/0/fields/clip"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("no sound \"StepGras\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("nearest: StepGrass"), std::string::npos) << errors[0];

  // A path instead of a sound name, then a number instead of a string. The log is cleared for
  // each, so exactly one error must come from that load.
  for (const char* bad : {R"({"clip": "../scenes/Game Play"})", R"({"clip": 3})"}) {
    t.log().Clear();
    EXPECT_EQ(t.engine().Scenes().LoadNow(SpeakerScene(bad), "speaker.json"), nullptr) << bad;
    EXPECT_EQ(t.log().Texts(platform::LogLevel::Error).size(), 1u) << bad;
  }
}

TEST_F(AudioSourceTest, PlayOnAwakeRecordsThePlayWhenTheSourceIsEnabled) {
  AudioSource& s = Load(R"({"clip": "Click", "volume": 0.5})", /*enabled=*/false);
  // Loading a disabled source plays nothing; the play comes with SetEnabled, although the fields
  // never mention playOnAwake, so it is on by default.
  EXPECT_EQ(mixer.PlayCount(), 0u);
  s.SetEnabled(true);
  ASSERT_EQ(mixer.PlayCount(), 1u);
  const auto played = mixer.Played();
  EXPECT_EQ(played[0].clip, "Click");
  EXPECT_EQ(played[0].source, "Speaker");
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  EXPECT_FALSE(played[0].oneShot);
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecordedWithTheirScaledVolume) {
  AudioSource& s = Load(R"({"clip": "StepConcrete", "volume": 0.8, "spatialBlend": 1, "playOnAwake": false})");
  // Moves the clock off zero, so that the recorded frame (3) and time (3 frames of 1/60 s) mean
  // something.
  t.Frames(3);
  const AudioClip& click = Clip("Blip", 1.0);
  s.Play();
  s.PlayOneShot(&click, 0.5f);
  s.PlayOneShot(&click);
  EXPECT_EQ(mixer.ActiveVoices(), 3);
  const auto played = mixer.Played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].clip, "StepConcrete");
  EXPECT_FALSE(played[0].oneShot);
  EXPECT_EQ(played[1].clip, "Blip");
  EXPECT_TRUE(played[1].oneShot);
  // The one-shot's scale multiplies the source's volume: 0.5 * 0.8 = 0.4. Without a scale the
  // source's 0.8 stays as it is.
  EXPECT_FLOAT_EQ(played[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(played[2].volume, 0.8f);
  EXPECT_FLOAT_EQ(played[1].spatialBlend, 1.0f);
  EXPECT_EQ(played[1].frame, 3u);
  EXPECT_DOUBLE_EQ(played[1].time, 3.0 / 60);

  s.Play();  // restarts its own clip; the one-shots go on
  EXPECT_EQ(mixer.ActiveVoices(), 3);
  // Unlike a restart, Stop also ends the one-shots: three voices drop to none.
  s.Stop();
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  EXPECT_FALSE(s.IsPlaying());

  t.log().Clear();
  s.PlayOneShot(nullptr);
  EXPECT_TRUE(t.log().Contains("PlayOneShot was called with no audio clip", platform::LogLevel::Warning));
  // The four are the first Play, two one-shots and the restart, which is recorded again although
  // it adds no voice.
  EXPECT_EQ(mixer.PlayCount(), 4u) << "a one-shot of no clip plays nothing";
}

TEST_F(AudioSourceTest, PlayingEndsAfterTheDurationOverPitchInUnscaledTime) {
  struct Case {
    float pitch;
    bool paused;
    int frames;  // frames of 1/64 s until silent, for a 0.5 s clip
  };
  // Frames are 0.5 s * 64 / pitch, rounded up. Pitch 9 would end after 4 frames; the expected 11
  // is 32 / 3 rounded up, so pitch is held at 3. The paused case still takes 32 frames because
  // time scale does not slow the sound.
  for (const Case c : {Case{1.0f, false, 32}, Case{2.0f, false, 16}, Case{0.5f, false, 64}, Case{1.0f, true, 32},
                       Case{9.0f, false, 11}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.paused ? " paused" : ""));
    AudioSource& s = Load(R"({"playOnAwake": false})");
    s.clip = &Clip("Half", 0.5);
    s.pitch = c.pitch;
    platform::Time::SetScale(c.paused ? 0.0f : 1.0f);
    s.Play();
    EXPECT_EQ(FramesUntilSilent(s), c.frames);
    // The scale is global, so it is put back before the next case.
    platform::Time::SetScale(1.0f);
  }
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysUntilStoppedButItsOneShotsEnd) {
  AudioSource& s = Load(R"({"loop": true, "playOnAwake": false})");
  s.clip = &Clip("Loop", 0.25);
  s.Play();
  s.PlayOneShot(&Clip("Short", 0.125));
  // One second is four rounds of the looping clip and eight times the short one, so the voice left
  // over is the loop.
  t.Frames(64, 1.0 / 64);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(mixer.ActiveVoices(), 1);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingTheSourceSilencesIt) {
  const AudioClip& clip = Clip("Long", 10);
  // The unary plus turns each lambda into a plain function pointer. Without it the three would
  // have different types and could not share one list.
  const auto cases = {+[](AudioSource& s) { s.SetEnabled(false); }, +[](AudioSource& s) { s.Owner().SetActive(false); },
                      +[](AudioSource& s) { platform::DestroyImmediate(s.Owner()); }};
  for (auto silence : cases) {
    AudioSource& s = Load(R"({"playOnAwake": false})");
    s.PlayOneShot(&clip);
    s.clip = &clip;
    s.Play();
    ASSERT_EQ(mixer.ActiveVoices(), 2);
    silence(s);
    // After the destroying case `s` no longer refers to a live object, so from here on only the
    // mixer is asked.
    t.Frames(1);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
  }
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlayWithAWarning) {
  AudioSource& s = Load(R"({"clip": "Click", "playOnAwake": false})", /*enabled=*/false);
  s.Play();
  s.PlayOneShot(s.clip);
  // One warning from Play and one from PlayOneShot.
  EXPECT_EQ(t.log().Count("Can not play a disabled audio source", platform::LogLevel::Warning), 2u);
  EXPECT_EQ(mixer.PlayCount(), 0u);
  s.clip = nullptr;
  s.SetEnabled(true);
  s.Play();
  EXPECT_EQ(mixer.PlayCount(), 0u) << "no clip, nothing to play";
}

TEST_F(AudioSourceTest, PlayAndStopCanBeCalledFromEventLists) {
  const platform::TypeInfo* type = t.engine().GetRegistry()->Find("AudioSource");
  ASSERT_NE(type, nullptr);
  AudioSource& s = Load(R"({"clip": "Click", "playOnAwake": false})");
  const auto* play = type->FindOperation("Play");
  const auto* stop = type->FindOperation("Stop");
  ASSERT_TRUE(play && stop);
  // Invoked through the registry with an empty argument, since neither operation takes one.
  play->invoke(s, {}, play->fn.get());
  EXPECT_TRUE(s.IsPlaying());
  stop->invoke(s, {}, stop->fn.get());
  EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
