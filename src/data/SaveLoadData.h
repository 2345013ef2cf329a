// Reads and writes the save file "/Zumbrel.Data" in the data folder. An
// engine without a data folder keeps the file in memory for its lifetime.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/GameData.h"
#include "data/SaveStream.h"

namespace data {

class SaveLoadData {
 public:
  // Appended unchanged to the data folder: it begins with the separator.
  static constexpr std::string_view fileName = "/Zumbrel.Data";

  // Writes a new file beside the old one and renames it over it, so a crash
  // or a full disk mid-save leaves the previous record whole. False (and an
  // error in the log) when nothing was written.
  static bool SaveData(const GameData& data);
  // The record in the file; none with "No File Found" when there is no file,
  // with an error naming the fault when it cannot be decoded, silently when
  // its root is another kind of object.
  static std::optional<GameData> LoadData();
  static bool FileCheck();

  // LoadData without the log lines: the fault goes to `error`.
  static std::optional<GameData> TryLoadData(SaveReadError& error);
  // Moves an undecodable save file out of the way; its new name, or empty
  // when it could not be moved, and then no save of this run writes over it.
  static std::string KeepAside();
  // The file's path; empty when the engine keeps it in memory.
  static std::string FilePath();
};

// Decodes the save file at `path`, reading at most the bytes a save may hold.
std::optional<GameData> ReadSaveFile(const std::string& path, SaveReadError& error);

}  // namespace data
