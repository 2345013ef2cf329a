// The log's two sinks under a flood: repeated errors are counted rather than
// written, and the log file never grows past its limit.
#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/prefs/Prefs.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

// A file that does not exist gives no lines, so callers check for an empty result before using
// front() or back().
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct LogFile : ::testing::Test {
  TempDir dir;
  // Initialised from dir, so it must stay declared after it.
  std::string path = dir.Path() + "/zumbrel.log";
  void SetUp() override {
    // Keeps the thousands of flood lines out of the test output.
    logsink::SetStderr(false);
    ASSERT_TRUE(logsink::OpenFile(path));
  }
  void TearDown() override {
    logsink::CloseFile();
    // The limit is global to the process, so a small one set by a test would otherwise carry over
    // into the next.
    logsink::SetFileLimit(logsink::kDefaultFileLimit);
  }
};

TEST_F(LogFile, ARepeatedErrorIsWrittenThreeTimesThenAtEachPowerOfTen) {
  LogCapture capture;
  for (int i = 0; i < 35000; ++i) {
    LogError("The preference file could not be written: cannot create prefs.json.new");
    // Warnings come on even rounds only, 17500 in all, which shows that each text has its own
    // count and fixes the order below: the third error falls in round 2, the third warning in
    // round 4.
    if (i % 2 == 0) LogWarning("slow frame", "Engine");
  }
  // The capture sees every call; only the file is thinned out.
  Log("done");
  EXPECT_EQ(capture.Count("The preference file could not be written: cannot create prefs.json.new", LogLevel::Error),
            35000u);
  const std::string e = "error: The preference file could not be written: cannot create prefs.json.new";
  const std::string w = "warning: slow frame (Engine)";
  const std::string then = " [3 times; from now on written at the 10th, 100th, 1000th... time]";
  // Both counts pass 10000 and stop short of 100000, so the 10000th is the last one written for
  // each.
  EXPECT_EQ(Lines(path), (std::vector<std::string>{
                             e, w, e, e + then, w, w + then,
                             e + " [10 times]", w + " [10 times]", e + " [100 times]", w + " [100 times]",
                             e + " [1000 times]", w + " [1000 times]", e + " [10000 times]", w + " [10000 times]",
                             "done"}));
}

// Plain lines are written however often they repeat, and errors are counted by their full text, so
// twenty different ones are twenty first times.
TEST_F(LogFile, PlainLinesAndDistinctErrorsAreAllWritten) {
  for (int i = 0; i < 20; ++i) Log("Mission started");
  for (int i = 0; i < 20; ++i) LogError("frame " + std::to_string(i));
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[19], "Mission started");
  EXPECT_EQ(lines[39], "error: frame 19");
}

TEST_F(LogFile, AFullFileStartsOverAndKeepsOneEarlierFile) {
  logsink::SetFileLimit(1000);
  // A line takes 47 or 48 bytes with its newline, about 4800 in all, so the file starts over
  // several times and the earlier file is replaced along the way.
  for (int i = 0; i < 100; ++i) Log("line " + std::to_string(i) + std::string(40, '.'));
  EXPECT_LE(fs::file_size(path), 1000u);
  EXPECT_LE(fs::file_size(path + ".1"), 1000u);
  const auto now = Lines(path);
  const auto before = Lines(path + ".1");
  ASSERT_FALSE(now.empty());
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(now.front(), "(the lines before this one are in " + path + ".1)");
  EXPECT_EQ(now.back(), "line 99" + std::string(40, '.'));
  // Nothing between the two files is lost.
  const std::string lastBefore = before.back().substr(5, before.back().find('.') - 5);
  EXPECT_EQ(now[1].substr(0, now[1].find('.')), "line " + std::to_string(std::stoi(lastBefore) + 1));
}

TEST_F(LogFile, AnOversizedFileFromAnEarlierRunIsSetAsideWhenOpened) {
  // SetUp has already opened the log, so it is closed before the file is rewritten behind it.
  logsink::CloseFile();
  std::ofstream(path) << std::string(2000, 'x') << "\n";
  logsink::SetFileLimit(1000);
  ASSERT_TRUE(logsink::OpenFile(path));
  Log("new run");
  EXPECT_EQ(Lines(path), (std::vector<std::string>{"(the lines before this one are in " + path + ".1)", "new run"}));
  // All 2000 characters and the newline are still there: the old file was moved whole, not trimmed
  // to the limit.
  EXPECT_EQ(fs::file_size(path + ".1"), 2001u);
}

TEST(LogFileOpen, AFifoOrAFolderUnderTheLogsNameIsRefusedWithoutBlocking) {
  TempDir dir;
  const std::string fifo = dir.Path() + "/fifo.log";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string error;
  EXPECT_FALSE(logsink::OpenFile(fifo, &error));
  EXPECT_EQ(error, "it is not a regular file");
  EXPECT_FALSE(logsink::OpenFile(dir.Path(), &error));
  EXPECT_FALSE(error.empty());
  logsink::CloseFile();
}

// The flood the game made when every frame's save failed: a minute of failed
// writes leaves a handful of lines.
TEST_F(LogFile, AStoreThatCannotBeWrittenForAMinuteLogsAFewLines) {
  const std::string data = dir.Path() + "/data";
  // The engine starts on a working folder, so the errors counted below come from the saves alone.
  TestEngine t(EngineOptions{.dataDir = data});
  // The data folder is gone and a file holds its name: no write can succeed.
  fs::remove_all(data);
  std::ofstream(data) << "in the way";
  // 3600 frames are a minute at 60 frames a second. The value changes in each, so each has
  // something new to save.
  for (int frame = 0; frame < 3600; ++frame) {
    prefs::SetInt("Frame", frame);
    t.Frames(1);
  }
  EXPECT_EQ(t.log().Texts(LogLevel::Error).size(), 3600u);
  // The six are the first three failures, then the 10th, 100th and 1000th; 3600 does not reach the
  // 10000th. This holds only while the error text stays the same from frame to frame.
  EXPECT_EQ(Lines(path).size(), 6u);
}

}  // namespace
