/*
 * Moves the game record between memory and its stored bytes, which sit in an engine service when
 * the data folder is empty and in a file otherwise. The methods ask MemoryFile() first and go on
 * to the disk path only when it returns null. Saving encodes, then stores; loading fetches, then
 * decodes. A failed KeepAside sets a flag on the current engine that makes later calls to SaveData
 * refuse to write.
 */
#include "data/SaveLoadData.h"

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/AtomicFile.h"

namespace data {

namespace {

namespace fs = std::filesystem;

// The save file of an engine that writes nothing to disk.
class MemorySaveFile : public platform::Service {
 public:
  explicit MemorySaveFile(platform::Engine&) {}
  std::optional<std::string> bytes;
};

// Set when an unreadable save file could not be moved aside: writing would
// destroy the only copy of what it held.
class ProtectedSaveFile : public platform::Service {
 public:
  explicit ProtectedSaveFile(platform::Engine&) {}
  bool on = false;
};

bool FileProtected() {
  return platform::Engine::HasCurrent() && platform::Engine::Current().GetService<ProtectedSaveFile>().on;
}

// Null has two meanings: no engine is current, or the engine has a data folder. Callers tell them
// apart through FilePath(), which is empty only in the first case once this has returned null.
MemorySaveFile* MemoryFile() {
  if (!platform::Engine::HasCurrent()) return nullptr;
  platform::Engine& engine = platform::Engine::Current();
  if (!engine.Config().dataDir.empty()) return nullptr;
  return &engine.GetService<MemorySaveFile>();
}

// How the log names the file.
std::string FileLabel() {
  const std::string path = SaveLoadData::FilePath();
  return path.empty() ? std::string("(kept in memory)") : path;
}

}  // namespace

std::optional<GameData> ReadSaveFile(const std::string& path, SaveReadError& error) {
  std::string bytes;
  std::string why;
  switch (platform::ReadDataFile(path, kMaxSaveFileBytes, bytes, why)) {
    case platform::DataFileRead::Read: break;
    // A missing file gets its own reason, then shares the error path of an unreadable one.
    case platform::DataFileRead::Missing: why = "it does not exist"; [[fallthrough]];
    case platform::DataFileRead::Unreadable:
      error = SaveReadError{false, 0, {}, "the file cannot be read: " + why};
      return std::nullopt;
  }
  return ReadSaveStream(bytes, &error);
}

std::string SaveLoadData::FilePath() {
  if (!platform::Engine::HasCurrent()) return {};
  const std::string& folder = platform::Engine::Current().Config().dataDir;
  if (folder.empty()) return {};
  return folder + std::string(fileName);
}

bool SaveLoadData::FileCheck() {
  if (MemorySaveFile* memory = MemoryFile()) return memory->bytes.has_value();
  const std::string path = FilePath();
  std::error_code ec;
  // The overload with an error code does not throw; a failed query counts as no file.
  return !path.empty() && fs::exists(path, ec);
}

bool SaveLoadData::SaveData(const GameData& data) {
  std::string bytes;
  std::string error;
  // Encoding finishes before any storage is touched, so a record that cannot be encoded leaves the
  // earlier save in place.
  if (!WriteSaveStream(data, bytes, &error)) {
    platform::LogError("The game record was not saved: " + error);
    return false;
  }
  if (MemorySaveFile* memory = MemoryFile()) {
    memory->bytes = std::move(bytes);
    return true;
  }
  const std::string path = FilePath();
  if (path.empty()) {
    platform::LogError("The game record was not saved: there is no data folder");
    return false;
  }
  // Tested after the memory branch, so the flag holds back disk writes only.
  if (FileProtected()) {
    platform::LogError("The game record was not saved: the unreadable save file " + path +
                       " is left as it is this run");
    return false;
  }
  if (!platform::WriteFileAtomically(path, bytes, &error)) {
    platform::LogError("The game record was not saved: " + error);
    return false;
  }
  return true;
}

std::optional<GameData> SaveLoadData::TryLoadData(SaveReadError& error) {
  if (MemorySaveFile* memory = MemoryFile()) {
    if (!memory->bytes) {
      error = SaveReadError{false, 0, {}, "there is no save file"};
      return std::nullopt;
    }
    // Decodes from the stored bytes and leaves them in place, so the same save can be loaded
    // again.
    return ReadSaveStream(*memory->bytes, &error);
  }
  return ReadSaveFile(FilePath(), error);
}

std::optional<GameData> SaveLoadData::LoadData() {
  if (!FileCheck()) {
    platform::LogError("No File Found");
    return std::nullopt;
  }
  SaveReadError error;
  auto data = TryLoadData(error);
  // The caller gets an empty result in either case; `foreignRoot` only decides whether the fault
  // is logged.
  if (!data && !error.foreignRoot)
    platform::LogError("The save file " + FileLabel() + " cannot be decoded: " + error.Describe());
  return data;
}

std::string SaveLoadData::KeepAside() {
  if (MemorySaveFile* memory = MemoryFile()) {
    // FileCheck() reports no file from here on. The text returned is not empty, so a caller that
    // tests for an empty name treats the old save as out of the way and can store a new one.
    memory->bytes.reset();
    return "(dropped from memory)";
  }
  const std::string path = FilePath();
  if (path.empty()) return {};
  std::string why;
  const std::string kept = platform::KeepAside(path, &why);
  if (kept.empty()) {
    // The current engine can be used without a check here, because FilePath() returns a path only
    // when there is one.
    platform::Engine::Current().GetService<ProtectedSaveFile>().on = true;
    platform::LogError("The save file " + path + " could not be moved aside: " + why);
  }
  return kept;
}

}  // namespace data
