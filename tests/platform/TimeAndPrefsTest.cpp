// Physics steps under time scale, and the preference store on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

class Stepper : public Behaviour {
 public:
  int steps = 0;
  float lastDelta = 0;
  // Counts physics steps and keeps the last delta, so a test can check both how many steps ran and
  // how long each one was.
  void OnPhysicsStep() override {
    ++steps;
    lastDelta = Time::Delta();
  }
};

TEST(Time, PhysicsStepsFollowScaledTimeAtFiftyHertz) {
  TestEngine t;
  auto& s = t.engine().CreateObject("S").AddComponent<Stepper>();
  // One second holds 1 / 0.02 = 50 physics steps, although 60 frames were drawn, so some frames
  // run no step.
  t.Frames(60);  // one second
  EXPECT_EQ(s.steps, 50);
  EXPECT_FLOAT_EQ(s.lastDelta, 0.02f);
  Time::SetScale(0);
  t.Frames(120);
  EXPECT_EQ(s.steps, 50);
  Time::SetScale(1);
  // One second at scale 1 would ask for 50 steps; the cap leaves 8, so the count goes from 50 to
  // 58.
  t.Frames(1, 1.0);  // a long frame runs at most 8 steps
  EXPECT_EQ(s.steps, 58);
}

std::string ReadAll(const std::string& path) {
  // A path that cannot be opened gives an empty string, not an error, so callers check that the
  // file exists first.
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Prefs, PersistAcrossARestartAndWriteOnlyWhenChanged) {
  // Declared outside the inner block so that the folder outlives the first engine and the second
  // one finds its file.
  TempDir dir;
  {
    TestEngine t(EngineOptions{.dataDir = dir.Path()});
    prefs::SetInt("Activity", 3);
    t.Frames(1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/prefs.json"));
    const auto stamp = std::filesystem::last_write_time(dir.Path() + "/prefs.json");
    // With the file gone, a write in the next frame would bring it back, which makes a needless
    // write visible.
    std::filesystem::remove(dir.Path() + "/prefs.json");
    prefs::SetInt("Activity", 3);  // same value: no write
    t.Frames(1);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/prefs.json"));
    (void)stamp;
    // No frame runs after this change, so only the engine's destruction at the end of the block
    // can store it.
    prefs::SetInt("UnlockLevel", -7);
  }  // exit flushes
  TestEngine t(EngineOptions{.dataDir = dir.Path()});
  EXPECT_EQ(prefs::GetInt("Activity"), 3);
  EXPECT_EQ(prefs::GetInt("UnlockLevel"), -7);
  EXPECT_EQ(prefs::GetInt("Never", 5), 5);
}

TEST(Prefs, UnreadableFileIsKeptAsideAndNeverOverwritten) {
  struct Bad {
    std::string bytes;
    std::string reason;  // part of the logged warning
  };
  // 99999999999 is above the 32-bit limit of 2147483647. 18446744073709551615 is 2^64 - 1, which a
  // wrapping signed read would turn into -1. The last entry gives its length because a plain
  // literal would end at the zero byte.
  const std::vector<Bad> bad = {
      {"not json at all", "parse error"},
      {"[1,2,3]", "does not hold a JSON object"},
      {R"({"Activity": "three"})", "key \"Activity\" does not hold an integer"},
      {R"({"Activity": 99999999999})", "key \"Activity\" holds a value outside 32 bits"},
      // Past 2^63 a 64-bit read would wrap to a negative number; past a double the parser refuses.
      {R"({"Activity": 18446744073709551615})", "key \"Activity\" holds a value outside 32 bits"},
      {R"({"Activity": 9223372036854775808})", "key \"Activity\" holds a value outside 32 bits"},
      {R"({"Activity": 1e400})", "number overflow"},
      {std::string("\xff\xfe\x00", 3), "parse error"},
  };
  for (const auto& [bytes, reason] : bad) {
    TempDir dir;
    {
      // The block closes the stream, and so flushes the bytes, before the engine reads the file.
      std::ofstream out(dir.Path() + "/prefs.json", std::ios::binary);
      out << bytes;
    }
    TestEngine t(EngineOptions{.dataDir = dir.Path()});
    EXPECT_EQ(prefs::GetInt("Activity"), 0);
    const std::string aside = dir.Path() + "/prefs.json.unreadable-1";
    ASSERT_TRUE(std::filesystem::exists(aside)) << bytes;
    EXPECT_EQ(ReadAll(aside), bytes);
    bool logged = false;
    for (const auto& e : t.log().Entries())
      logged |= e.level == LogLevel::Warning && e.text.find("kept as") != std::string::npos &&
                e.text.find(reason) != std::string::npos;
    EXPECT_TRUE(logged) << bytes;
    // A new value makes the store write again; the copy set aside must still hold the old bytes
    // afterwards.
    prefs::SetInt("Activity", 1);
    t.Frames(1);
    EXPECT_EQ(ReadAll(aside), bytes);
  }
}

}  // namespace
