#include "data/SaveLoadData.h"

#include <filesystem>
#include <fstream>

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

MemorySaveFile* MemoryFile() {
  if (!platform::Engine::HasCurrent()) return nullptr;
  platform::Engine& engine = platform::Engine::Current();
  if (!engine.Config().dataDir.empty()) return nullptr;
  return &engine.GetService<MemorySaveFile>();
}

bool ReadBounded(const std::string& path, std::string& bytes, std::string& why) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    why = fs::exists(path, ec) ? "it is not a regular file" : "it does not exist";
    return false;
  }
  const auto size = fs::file_size(path, ec);
  if (ec) {
    why = "its size cannot be read: " + ec.message();
    return false;
  }
  if (size > kMaxSaveFileBytes) {
    why = "it is " + std::to_string(size) + " bytes; a save file holds at most " + std::to_string(kMaxSaveFileBytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "it cannot be opened";
    return false;
  }
  // One byte more than allowed tells a file that grew since its size was read.
  bytes.resize(static_cast<std::size_t>(size) + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    why = "it cannot be read";
    return false;
  }
  if (bytes.size() > size) {
    why = "it changed while it was read";
    return false;
  }
  return true;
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
  if (!ReadBounded(path, bytes, why)) {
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
  return !path.empty() && fs::exists(path, ec);
}

bool SaveLoadData::SaveData(const GameData& data) {
  std::string bytes;
  std::string error;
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
  if (!data && !error.foreignRoot)
    platform::LogError("The save file " + FileLabel() + " cannot be decoded: " + error.Describe());
  return data;
}

std::string SaveLoadData::KeepAside() {
  if (MemorySaveFile* memory = MemoryFile()) {
    memory->bytes.reset();
    return "(dropped from memory)";
  }
  const std::string path = FilePath();
  if (path.empty()) return {};
  const std::string kept = platform::KeepAside(path);
  return kept == path ? std::string() : kept;
}

}  // namespace data
