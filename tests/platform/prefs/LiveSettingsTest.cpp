// The player's settings while the game runs: read once, applied to the mixer
// and to whoever listens at each change, written at the next frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioMixer.h"
#include "platform/prefs/LiveSettings.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

// The engine lives in an inner block, so that the write made when it ends can be checked from
// outside. Change reaches the listener and the mixer before it returns; only the file waits for a
// frame.
TEST(LiveSettings, ReadOnFirstUseAppliedAtEachChangeAndWrittenAtTheNextFrame) {
  TempDir dir;
  { std::ofstream(dir.Path() + "/settings.json") << R"({"masterVolume": 0.5, "windowWidth": 1600})"; }
  const std::string file = dir.Path() + "/settings.json";
  {
    TestEngine t{EngineOptions{.dataDir = dir.Path()}};
    t.Load(R"({"scene": "Empty", "objects": []})");
    auto& live = t.engine().GetService<LiveSettings>();
    EXPECT_FLOAT_EQ(live.Current().masterVolume, 0.5f);
    EXPECT_FLOAT_EQ(t.engine().GetService<AudioMixer>().BusVolumes().master, 0.5f) << "applied when read";
    int calls = 0;
    float heard = 0;
    // The listener holds references to calls and heard, which die before the engine does; Unlisten
    // further down ends its use of them in time.
    const int id = live.Listen([&](const PlayerSettings& s) {
      ++calls;
      heard = s.effectsVolume;
    });
    PlayerSettings s = live.Current();
    s.effectsVolume = 0.25f;
    s.musicVolume = 0;
    live.Change(s);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(heard, 0.25f);
    const auto volumes = t.engine().GetService<AudioMixer>().BusVolumes();
    EXPECT_FLOAT_EQ(volumes.effects, 0.25f);
    EXPECT_FLOAT_EQ(volumes.music, 0);
    // The file has no effectsVolume yet, so Load gives the default of 1 until the frame writes
    // 0.25.
    EXPECT_EQ(PlayerSettings::Load(dir.Path()).effectsVolume, 1) << "not written within the frame";
    t.Frames(1);
    EXPECT_FLOAT_EQ(PlayerSettings::Load(dir.Path()).effectsVolume, 0.25f);

    // Defaults again, but the window keeps its size.
    live.ResetToDefaults();
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(live.Current().masterVolume, 1);
    EXPECT_EQ(live.Current().windowWidth, 1600);
    live.Unlisten(id);
    // A fresh copy is needed: s still holds the values from before the reset, and Change would
    // bring them back.
    s = live.Current();
    s.invertY = true;
    // No frame follows, so this change is still pending when the engine ends.
    live.Change(s);
    EXPECT_EQ(calls, 2) << "unlistened";
  }
  // A change not yet written when the game ends is written then.
  const PlayerSettings last = PlayerSettings::Load(dir.Path());
  EXPECT_TRUE(last.invertY);
  EXPECT_EQ(last.windowWidth, 1600);
}

TEST(LiveSettings, AdoptedSettingsApplyWithoutAWriteAndNoDataFolderWritesNothing) {
  TempDir dir;
  {
    TestEngine t{EngineOptions{.dataDir = dir.Path()}};
    PlayerSettings s;
    s.musicVolume = 0.3f;
    t.engine().GetService<LiveSettings>().Adopt(s);
    EXPECT_FLOAT_EQ(t.engine().GetService<AudioMixer>().BusVolumes().music, 0.3f);
    // A pending write would be out after one frame, or at the latest when the engine ends, so the
    // file is looked for after the block.
    t.Frames(2);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/settings.json"));
  TestEngine memory;
  auto& live = memory.engine().GetService<LiveSettings>();
  PlayerSettings s = live.Current();
  s.vsync = false;
  live.Change(s);
  memory.Frames(1);
  EXPECT_FALSE(live.Save());
  // Having nowhere to write makes Save return false, but it is not logged as an error.
  EXPECT_TRUE(memory.log().Texts(LogLevel::Error).empty());
}
