// The data manager over an application's life: first and later starts,
// one instance across scene loads, and the record operations with their saves.
#include "data/DataManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "SaveBytes.h"
#include "data/SaveLoadData.h"
#include "platform/ui/Text.h"
#include "support/Testing.h"

using namespace data;
using platform::LogLevel;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

const char* const kMenu = R"({ "scene": "Menu", "objects": [
  { "name": "Data", "components": [ { "type": "DataManager" } ] } ] })";
// The object has another name than in the first scene, so a test can look for the copy without
// finding the surviving original.
const char* const kLater = R"({ "scene": "Later", "objects": [
  { "name": "Data Copy", "components": [ { "type": "DataManager" } ] } ] })";

// Runs the manager on a temporary data folder. Tests compare the record in memory with the one
// read back from disk to tell whether an operation saved.
struct DataManagerRun : ::testing::Test {
  // Declared before the engine and so destroyed after it, which keeps the folder in place for as
  // long as the engine may write to it.
  TempDir dir;
  std::string path = dir.Path() + "/Zumbrel.Data";
  std::unique_ptr<TestEngine> t = std::make_unique<TestEngine>(EngineOptions{.dataDir = dir.Path()});

  // Throws where a test would assert, because the fatal assertions need a function returning void
  // and this one returns a reference.
  DataManager& Start() {
    t->Load(kMenu);
    DataManager* dm = DataManager::Instance().Get();
    if (!dm) throw std::runtime_error("no DataManager");
    return *dm;
  }
  // Quits and starts the application again on the same data folder.
  void Restart() {
    // The old engine must be gone before the new one is built. Assigning alone would construct the
    // second while the first was still alive.
    t.reset();
    t = std::make_unique<TestEngine>(EngineOptions{.dataDir = dir.Path()});
  }
  // Reads the disk without going through the manager, so it shows what was really written even
  // when memory differs.
  GameData InFile() {
    SaveReadError error;
    auto record = ReadSaveFile(path, error);
    if (!record) throw std::runtime_error(error.Describe());
    return *record;
  }
};

TEST_F(DataManagerRun, FirstStartSavesTheDefaultRecord) {
  DataManager& dm = Start();
  EXPECT_EQ(t->log().Texts(), std::vector<std::string>{"Default"});
  EXPECT_EQ(dm.Data, GameData());
  EXPECT_EQ(InFile(), GameData());
}

TEST_F(DataManagerRun, SecondStartLoadsTheSavedRecord) {
  Start().SetCoins(30, nullptr);
  Restart();
  DataManager& dm = Start();
  // The restarted engine has its own log, so the first start's "Default" does not appear here.
  EXPECT_EQ(t->log().Texts(), std::vector<std::string>{"Load From file"});
  ASSERT_TRUE(dm.Data);
  EXPECT_EQ(dm.GetCoins(), 30);
  EXPECT_EQ(*dm.Data, InFile());
}

TEST_F(DataManagerRun, ALaterCopyDestroysItsOwnObject) {
  DataManager& first = Start();
  t->Load(kLater);
  // The frame gives the copy's destruction time to take effect before it is looked up.
  t->Frames(1);
  EXPECT_EQ(DataManager::Instance(), &first);
  EXPECT_THROW(t->Object("Data Copy"), std::runtime_error);
  EXPECT_EQ(&t->Object("Data"), &first.Owner());  // survived the single-mode load
  // One message in total across both scenes: the copy neither loaded the file nor reset the
  // record.
  EXPECT_EQ(t->log().Count("Default") + t->log().Count("Load From file"), 1u);
}

TEST_F(DataManagerRun, SetCoinsAddsShowsTheTotalSavesAndReloads) {
  DataManager& dm = Start();
  auto& label = t->engine().CreateObject("Coins").AddComponent<platform::Text>();
  // Rows build on each other, each starting from the total before it. From 2147483605, adding 100
  // would pass the 32-bit limit of 2147483647, so the total stops there, and subtracting that same
  // number then gives exactly 0.
  const struct {
    std::int32_t add, total;
    const char* shown;
  } cases[] = {
      {30, 30, "X30"},
      {20, 50, "X50"},  // the total, not the 20 added
      {-45, 5, "X5"},
      {2147483600, 2147483605, "X2147483605"},
      {100, 2147483647, "X2147483647"},  // stops at the limit
      {-2147483647, 0, "X0"},
  };
  for (const auto& c : cases) {
    dm.SetCoins(c.add, &label);
    EXPECT_EQ(dm.GetCoins(), c.total) << c.add;
    EXPECT_EQ(label.text, c.shown) << c.add;
    EXPECT_EQ(InFile().m_PlayerData.PlayerCoins, c.total) << c.add;
  }
  dm.SetCoins(9, nullptr);  // no label: nothing shown, still saved
  EXPECT_EQ(label.text, "X0");
  EXPECT_EQ(InFile().m_PlayerData.PlayerCoins, 9);
}

TEST_F(DataManagerRun, UnlockNextLevelChangesMemoryOnly) {
  DataManager& dm = Start();
  dm.UnlockNextLevel();
  EXPECT_TRUE(dm.LevelIsUnlock(0, 1));
  EXPECT_FALSE(dm.LevelIsUnlock(0, 2));
  // Level index 1 is open in memory but not on disk, since UnlockNextLevel does not save.
  EXPECT_FALSE(InFile().m_EpisodeData[0]->m_LevelData[1]->Unlock);
  // Loading replaces the record in memory with the file's, so the unsaved unlock is lost.
  dm.Load();
  EXPECT_FALSE(dm.LevelIsUnlock(0, 1));
}

TEST_F(DataManagerRun, UnlockNextLevelOnTheLastLevelChangesNothing) {
  DataManager& dm = Start();
  // Indexes start at 0, so 9 is the last of the ten levels, and its scene name "Level10" counts
  // from 1.
  dm.Data->CurrentLevel = 9;
  const GameData before = *dm.Data;
  dm.UnlockNextLevel();
  EXPECT_EQ(*dm.Data, before);
  EXPECT_EQ(dm.CurrentLevelScene(), "Level10");
}

TEST_F(DataManagerRun, UnlockAllLevelsAndWeaponsReachTheFile) {
  DataManager& dm = Start();
  dm.UnlockAllLevels(0);
  for (int level = 0; level < 10; ++level) EXPECT_TRUE(dm.LevelIsUnlock(0, level)) << level;
  dm.UnlockAllWeapons();
  // No save is requested by the test, so both unlock operations must have written the file
  // themselves.
  const GameData file = InFile();
  EXPECT_EQ(file, *dm.Data);
  for (const auto& level : file.m_EpisodeData[0]->m_LevelData) EXPECT_TRUE(level->Unlock);
  for (const auto& category : file.m_WeaponData.m_Weapons)
    for (const auto& weapon : category->Weapon) EXPECT_TRUE(weapon->unlock);
}

TEST_F(DataManagerRun, IndexesOutsideTheRecordAreRefused) {
  DataManager& dm = Start();
  // The default record has one episode with ten levels, so episode 1 and level 10 are the first
  // indexes past the end.
  EXPECT_THROW(dm.LevelIsUnlock(1, 0), std::out_of_range);
  EXPECT_THROW(dm.LevelIsUnlock(0, 10), std::out_of_range);
  EXPECT_THROW(dm.LevelIsUnlock(0, -1), std::out_of_range);
  EXPECT_THROW(dm.UnlockAllLevels(3), std::out_of_range);
  // Adding one to the largest 32-bit value would overflow, so such a level has to be refused. The
  // last valid level, by contrast, is accepted and changes nothing.
  dm.Data->CurrentLevel = 2147483647;
  EXPECT_THROW(dm.UnlockNextLevel(), std::out_of_range);
}

TEST_F(DataManagerRun, AnUndecodableFileIsKeptAsideAndTheGameStartsNew) {
  std::string broken = save_bytes::Golden();
  broken.resize(300);
  // The temporary stream closes at the end of the statement, so the bytes are on disk before Start
  // reads them.
  std::ofstream(path, std::ios::binary) << broken;
  DataManager& dm = Start();

  EXPECT_EQ(dm.Data, GameData());
  EXPECT_EQ(t->log().Texts(), std::vector<std::string>{"Default"});
  const auto errors = t->log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // A prefix check that stops before the number, so the test does not depend on the byte at which
  // decoding gave up.
  EXPECT_EQ(errors[0].rfind("The save file cannot be decoded (byte ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("truncated"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("it was kept as " + path + ".unreadable-1"), std::string::npos) << errors[0];
  std::ifstream kept(path + ".unreadable-1", std::ios::binary);
  // The kept copy must match byte for byte, since it is all that remains of the player's old save
  // once a default record takes its place.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), broken);
  EXPECT_EQ(InFile(), GameData());
}

TEST_F(DataManagerRun, ASaveFileThatIsAFifoIsKeptAsideWithoutBlockingTheStart) {
  // Opening a FIFO for reading normally waits until someone writes to it, so a start that simply
  // opened the path would hang here.
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  DataManager& dm = Start();
  EXPECT_EQ(dm.Data, GameData());
  const auto errors = t->log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("it is not a regular file"), std::string::npos) << errors[0];
  // Asks for the type without opening the file, which keeps the test itself from blocking on the
  // FIFO.
  EXPECT_EQ(fs::symlink_status(path + ".unreadable-1").type(), fs::file_type::fifo);
  EXPECT_EQ(InFile(), GameData());
}

TEST_F(DataManagerRun, AfterALoadWithoutAFileTheRecordIsEmpty) {
  DataManager& dm = Start();
  // Removed while the manager still holds a loaded record, so the test shows that Load drops that
  // record instead of keeping the old one.
  fs::remove(path);
  dm.Load();
  EXPECT_TRUE(t->log().Contains("No File Found", LogLevel::Error));
  EXPECT_FALSE(dm.Data);
  // With no record, reading and saving both throw, so an empty record cannot be taken for zero
  // coins or written to disk.
  EXPECT_THROW(dm.GetCoins(), std::logic_error);
  EXPECT_THROW(dm.SaveAndLoad(), std::logic_error);
  EXPECT_FALSE(SaveLoadData::FileCheck());  // nothing was saved in its place
}

TEST_F(DataManagerRun, AFailedSaveKeepsTheRecordInMemory) {
  DataManager& dm = Start();
  // Set after Start, whose first save has to succeed. From here on, a file may not grow past 64
  // bytes, which is too small for the record.
  testing_support::FileSizeLimit full(64);
  dm.SetCoins(5, nullptr);
  EXPECT_EQ(dm.GetCoins(), 5);
  // The file still reads as the earlier record with 0 coins, so the failed write did not damage
  // the save already there.
  EXPECT_EQ(InFile().m_PlayerData.PlayerCoins, 0);
  EXPECT_EQ(t->log().Texts(LogLevel::Error).size(), 1u);
}

TEST(DataManagerInMemory, StartsAndSavesWithoutADataFolder) {
  TestEngine t;
  t.Load(kMenu);
  DataManager* dm = DataManager::Instance().Get();
  ASSERT_TRUE(dm);
  dm->SetCoins(7, nullptr);
  // SetCoins saves and reloads, so the 7 has to survive that round trip even though there is no
  // folder to write to.
  EXPECT_EQ(dm->GetCoins(), 7);
  EXPECT_EQ(t.log().Texts(), std::vector<std::string>{"Default"});
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

}  // namespace
