// The save file in the data folder: written whole or not at all, read back
// with a reason for every failure, kept in memory without a data folder.
#include "data/SaveLoadData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SaveBytes.h"
#include "support/Testing.h"

using namespace data;
using platform::LogLevel;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

// Exercises saving and loading through a TestEngine, with the file on disk or in memory. ReadAll
// and WriteAll go around SaveLoadData, so the tests can plant damaged files and compare raw bytes.
// The calls under test are static and act on the running engine, so an engine must exist before
// they are made. Expected failures are checked both by the empty result and by what reaches the
// engine's log.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

GameData WithCoins(std::int32_t coins) {
  GameData d;
  d.m_PlayerData.PlayerCoins = coins;
  return d;
}

// Member order matters: the folder has to exist before the engine is pointed at it, and since
// members are destroyed in reverse, the engine is gone before the folder object.
struct SaveFile : ::testing::Test {
  TempDir dir;
  TestEngine t{EngineOptions{.dataDir = dir.Path()}};
  std::string path = dir.Path() + "/Zumbrel.Data";
};

TEST_F(SaveFile, LivesInTheDataFolderUnderItsFixedName) {
  EXPECT_EQ(SaveLoadData::FilePath(), path);
  EXPECT_FALSE(SaveLoadData::FileCheck());
  ASSERT_TRUE(SaveLoadData::SaveData(GameData()));
  EXPECT_TRUE(SaveLoadData::FileCheck());
  EXPECT_EQ(ReadAll(path), save_bytes::Golden());
  const auto back = SaveLoadData::LoadData();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, GameData());
}

TEST_F(SaveFile, MissingFileLoadsAsNoneWithNoFileFound) {
  EXPECT_FALSE(SaveLoadData::LoadData());
  EXPECT_EQ(t.log().Texts(LogLevel::Error), std::vector<std::string>{"No File Found"});
}

TEST_F(SaveFile, AFailedSaveLeavesThePreviousRecordWhole) {
  ASSERT_TRUE(SaveLoadData::SaveData(WithCoins(5)));
  {
    // The disk fills up while the replacement is written.
    testing_support::FileSizeLimit full(64);
    // The limit of 64 bytes is far below the size of a record, so writing fails partway. The inner
    // scope lifts the limit again before the later steps.
    EXPECT_FALSE(SaveLoadData::SaveData(WithCoins(6)));
  }
  // Nor can a record the reader would refuse be written.
  GameData tooLong;
  tooLong.m_EpisodeData[0]->m_LevelData[0]->LevelSceneName.assign(kMaxSaveStringBytes + 1, 'x');
  EXPECT_FALSE(SaveLoadData::SaveData(tooLong));

  const auto errors = t.log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("The game record was not saved: cannot write the replacement of " + path + ": File too large", 0), 0u) << errors[0];
  // The unfinished replacement was removed: only the record is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1);
  EXPECT_EQ(errors[1], "The game record was not saved: LevelData.LevelSceneName is 65537 bytes long; the limit is 65536");
  const auto back = SaveLoadData::LoadData();
  ASSERT_TRUE(back);
  // Still 5, so neither the write that ran out of room nor the refused record replaced the first
  // save.
  EXPECT_EQ(back->m_PlayerData.PlayerCoins, 5);
}

TEST_F(SaveFile, UndecodableFileLoadsAsNoneNamingTheFault) {
  std::string bytes = save_bytes::Golden();
  bytes.resize(bytes.size() / 2);
  WriteAll(path, bytes);
  EXPECT_FALSE(SaveLoadData::LoadData());
  const auto errors = t.log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test that leaves the byte offset open.
  EXPECT_EQ(errors[0].rfind("The save file " + path + " cannot be decoded: byte ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("truncated"), std::string::npos) << errors[0];
  EXPECT_EQ(ReadAll(path), bytes);  // loading never touches the file
}

TEST_F(SaveFile, ForeignRootLoadsAsNoneSilently) {
  using namespace save_bytes;
  // A complete, well-formed stream: header with root id 1, a library, string object 1 as the root,
  // and the end record. Only the kind of root differs from a save.
  WriteAll(path, Byte(0) + I32(1) + I32(-1) + I32(1) + I32(0) + Byte(12) + I32(2) + Lps("Other") + Byte(6) + I32(1) +
                     Lps("just a string") + Byte(11));
  EXPECT_FALSE(SaveLoadData::LoadData());
  EXPECT_TRUE(t.log().Entries().empty());
}

TEST_F(SaveFile, OversizedFileIsNotReadIn) {
  // One byte over the limit of 4194304, so a comparison that is off by one would let it through to
  // the decoder and change the message.
  WriteAll(path, std::string(kMaxSaveFileBytes + 1, 'x'));
  SaveReadError error;
  EXPECT_FALSE(SaveLoadData::TryLoadData(error));
  EXPECT_EQ(error.message, "the file cannot be read: it is 4194305 bytes; it may hold at most 4194304");
}

TEST_F(SaveFile, KeepAsideMovesTheFileOutOfTheWay) {
  WriteAll(path, "junk");
  const std::string kept = SaveLoadData::KeepAside();
  EXPECT_EQ(kept, path + ".unreadable-1");
  EXPECT_FALSE(SaveLoadData::FileCheck());
  EXPECT_EQ(ReadAll(kept), "junk");
}

TEST(SaveFileInMemory, AnEngineWithoutADataFolderKeepsTheFileInMemory) {
  TestEngine t;
  EXPECT_EQ(SaveLoadData::FilePath(), "");
  EXPECT_FALSE(SaveLoadData::FileCheck());
  ASSERT_TRUE(SaveLoadData::SaveData(WithCoins(12)));
  EXPECT_TRUE(SaveLoadData::FileCheck());
  const auto back = SaveLoadData::LoadData();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_PlayerData.PlayerCoins, 12);
  // This is the path that joining an empty folder name to the file name would give.
  EXPECT_FALSE(fs::exists("/Zumbrel.Data"));
  // Each engine has its own.
  TestEngine other;
  // The newer engine is now the one that the static calls act on; the record saved under the first
  // must not show through.
  EXPECT_FALSE(SaveLoadData::FileCheck());
}

}  // namespace
