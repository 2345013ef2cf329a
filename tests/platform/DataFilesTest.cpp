// The files of the data folder against what a disk and other programs can
// leave there: stale leftovers, a FIFO or a folder under a file's name,
// thousands of kept copies, a second game on the same folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine/DataFolder.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Prefs.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as "", so comparing with non-empty text also
// proves that the file exists.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Folders are listed along with files, and a set makes the comparison independent of the order in
// which the disk returns them.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(AtomicWrite, AStaleLeftoverOfAnEarlierWriteNeverBlocksTheNext) {
  TempDir dir;
  const std::string path = dir.Path() + "/prefs.json";
  // What a crash or an older build can leave beside the file.
  fs::create_directory(path + ".new");
  // This leftover has the shape of a temporary name, yet the write must leave it alone. Clearing
  // such files belongs to taking the DataFolderLock, tested below.
  std::ofstream(path + ".tmp-AAAAAA") << "half";
  for (int i = 0; i < 3; ++i) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "value " + std::to_string(i), &error)) << error;
    EXPECT_EQ(ReadAll(path), "value " + std::to_string(i));
  }
  // The exact set also shows that none of the three writes left a temporary file of its own.
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"prefs.json", "prefs.json.new", "prefs.json.tmp-AAAAAA"}));
  // The mask drops the set-id and sticky bits, so what remains must be exactly 0644. A file
  // created private to its owner and then moved into place would fail here.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(AtomicWrite, AStalePrefsDotNewFolderDoesNotStopTheStoreBeingSaved) {
  TempDir dir;
  fs::create_directory(dir.Path() + "/prefs.json.new");
  {
    // This engine ends with the block, so the value read by the next one has to come from the
    // disk.
    TestEngine t(EngineOptions{.dataDir = dir.Path()});
    prefs::SetInt("UnlockLevel", 4);
    // Saving happens as frames run, so a failed write would be in the log by the time it is
    // checked.
    t.Frames(3);
    EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
  }
  TestEngine t(EngineOptions{.dataDir = dir.Path()});
  EXPECT_EQ(prefs::GetInt("UnlockLevel"), 4);
}

TEST(DataFileRead, AnythingButARegularFileIsUnreadableAtOnce) {
  TempDir dir;
  const std::string fifo = dir.Path() + "/fifo";
  // Opening a FIFO for a plain read waits for a writer, and none ever comes here. If the read lost
  // its guard, this test would hang rather than report a failed expectation.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(dir.Path() + "/folder");
  // The two sizes sit on either side of the limit of 100 passed below: 101 bytes are refused and
  // 100 are still read, so the limit is inclusive.
  std::ofstream(dir.Path() + "/big") << std::string(101, 'x');
  std::ofstream(dir.Path() + "/fits") << std::string(100, 'x');
  struct Case {
    std::string name;
    DataFileRead result;
    std::string why;
  };
  // A missing file has its own result and no reason text, so a caller can tell a first start from
  // a file that is there but unusable.
  const std::vector<Case> cases = {
      {"fifo", DataFileRead::Unreadable, "it is not a regular file"},
      {"folder", DataFileRead::Unreadable, "it is not a regular file"},
      {"missing", DataFileRead::Missing, ""},
      {"big", DataFileRead::Unreadable, "it is 101 bytes; it may hold at most 100"},
      {"fits", DataFileRead::Read, ""},
  };
  for (const auto& c : cases) {
    std::string bytes, why;
    EXPECT_EQ(ReadDataFile(dir.Path() + "/" + c.name, 100, bytes, why), c.result) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    // A refused file must hand back no bytes at all, not even the first 100 of the oversized one.
    EXPECT_EQ(bytes.size(), c.result == DataFileRead::Read ? 100u : 0u) << c.name;
  }
}

// A FIFO would hang the start for ever; a folder or an oversized file is as
// unreadable. Each is kept aside and the game starts on empty preferences.
TEST(PrefsFile, ThatIsNotARegularFileIsKeptAsideWithoutBlocking) {
  // The loop variable is a std::string so that the == tests below compare text and not pointers.
  for (const std::string kind : {"fifo", "folder", "oversized"}) {
    TempDir dir;
    const std::string path = dir.Path() + "/prefs.json";
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    }
    if (kind == "folder") fs::create_directory(path);
    // The padding is blank space inside valid JSON, so size is the only ground for refusal: 14
    // bytes, the limit, then 1 more. Were the file parsed after all, Activity would read 1 instead
    // of 0.
    if (kind == "oversized") std::ofstream(path) << "{\"Activity\": 1" << std::string(Prefs::kMaxFileBytes, ' ') << "}";
    // Taken before the engine starts, because the start moves the file away. Asking for the type
    // does not open the file, so it cannot block on the FIFO.
    const auto type = fs::symlink_status(path).type();
    TestEngine t(EngineOptions{.dataDir = dir.Path()});
    EXPECT_EQ(prefs::GetInt("Activity"), 0) << kind;
    // The same type under the new name shows that the entry itself was moved, not replaced by a
    // copy of its contents.
    EXPECT_EQ(fs::symlink_status(path + ".unreadable-1").type(), type) << kind;
    ASSERT_EQ(t.log().Entries().size(), 1u) << kind;
    EXPECT_NE(t.log().Entries()[0].text.find("kept as " + path + ".unreadable-1"), std::string::npos) << kind;
    // With the unreadable entry out of the way its name is free again, so the next save must
    // succeed as usual.
    prefs::SetInt("Activity", 2);
    t.Frames(1);
    EXPECT_EQ(ReadAll(path), "{\n  \"Activity\": 2\n}\n") << kind;
  }
}

TEST(PrefsFile, AfterTenThousandKeptCopiesTheDamagedFileIsStillNeverOverwritten) {
  TempDir dir;
  const std::string path = dir.Path() + "/prefs.json";
  // Each copy holds its own number, so an overwritten one would show. Names 1 to 9999 are taken,
  // which leaves 10000 as the first free one and rules out a search that gives up after four
  // digits.
  for (int n = 1; n <= 9999; ++n) std::ofstream(path + ".unreadable-" + std::to_string(n)) << n;
  std::ofstream(path) << "{ damaged";
  {
    TestEngine t(EngineOptions{.dataDir = dir.Path()});
    prefs::SetInt("Activity", 1);
    t.Frames(1);
  }
  EXPECT_EQ(ReadAll(path + ".unreadable-10000"), "{ damaged");
  EXPECT_EQ(ReadAll(path + ".unreadable-9999"), "9999");
  EXPECT_EQ(ReadAll(path + ".unreadable-1"), "1");
  EXPECT_EQ(ReadAll(path), "{\n  \"Activity\": 1\n}\n");
}

TEST(KeepAside, TakesTheFirstFreeNameAndNeverReplacesAFile) {
  TempDir dir;
  const std::string path = dir.Path() + "/Zumbrel.Data";
  std::ofstream(path + ".unreadable-1") << "one";
  std::ofstream(path + ".unreadable-3") << "three";
  std::ofstream(path) << "second damage";
  // Names 1 and 3 are taken, so the gap at 2 is filled first. The next call finds 1, 2 and 3 taken
  // and moves on to 4.
  EXPECT_EQ(KeepAside(path), path + ".unreadable-2");
  std::ofstream(path) << "third damage";
  EXPECT_EQ(KeepAside(path), path + ".unreadable-4");
  EXPECT_EQ(ReadAll(path + ".unreadable-1"), "one");
  EXPECT_EQ(ReadAll(path + ".unreadable-2"), "second damage");
  EXPECT_EQ(ReadAll(path + ".unreadable-3"), "three");
  EXPECT_EQ(ReadAll(path + ".unreadable-4"), "third damage");
  EXPECT_FALSE(fs::exists(path));

  std::string error;
  // Failure is an empty return value, with the system's own reason in the optional error string.
  EXPECT_EQ(KeepAside(path, &error), "");  // nothing there to keep
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(DataFolderLock, ASecondHolderIsToldTheFolderIsInUseUntilTheFirstLetsGo) {
  TempDir dir;
  // Both holders live in one process, so the lock has to belong to the holder. A lock owned by the
  // whole process, such as an fcntl record lock, would let the second one in. It is also why the
  // message names this process's own id.
  DataFolderLock first, second;
  std::string error;
  ASSERT_EQ(first.Acquire(dir.Path(), error), DataFolderLock::Result::Held) << error;
  EXPECT_EQ(second.Acquire(dir.Path(), error), DataFolderLock::Result::InUse);
  EXPECT_EQ(error, "the data folder " + dir.Path() + " is in use by another running game (process " +
                       std::to_string(::getpid()) + ")");
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_EQ(second.Acquire(dir.Path(), error), DataFolderLock::Result::Held) << error;
}

TEST(DataFolderLock, TakingItClearsWhatCutShortWritesLeftAndNothingElse) {
  TempDir dir;
  // Only the two names ending in ".tmp-" and six characters are removed. "notes.tmp-1" has a
  // single character there and stays.
  for (const char* name : {"prefs.json", "prefs.json.tmp-x1Y2z3", "Zumbrel.Data.tmp-AbCdEf", "notes.tmp-1",
                           "zumbrel.log", "prefs.json.unreadable-1"})
    std::ofstream(dir.Path() + "/" + name) << "x";
  // "folder" is six characters long too, so this name fits the pattern and is spared for being a
  // folder.
  fs::create_directory(dir.Path() + "/keep.tmp-folder");
  DataFolderLock lock;
  std::string error;
  ASSERT_EQ(lock.Acquire(dir.Path(), error), DataFolderLock::Result::Held) << error;
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"prefs.json", "notes.tmp-1", "zumbrel.log",
                                                      "prefs.json.unreadable-1", "keep.tmp-folder", "zumbrel.lock"}));
}

TEST(DataFolderLock, ALockFileThatIsNotARegularFileFailsWithoutBlocking) {
  TempDir dir;
  const std::string lockPath = dir.Path() + "/zumbrel.lock";
  ASSERT_EQ(::mkfifo(lockPath.c_str(), 0644), 0);
  DataFolderLock lock;
  std::string error;
  // Failed is distinct from InUse: no other game holds the folder, the lock file itself is
  // unusable.
  EXPECT_EQ(lock.Acquire(dir.Path(), error), DataFolderLock::Result::Failed);
  EXPECT_EQ(error, lockPath + " is not a regular file");
}

}  // namespace
