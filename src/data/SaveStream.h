// The bytes of the save file: the game record as one binary serialisation
// stream (header, library, class records with member names and types,
// arrays, end record), and a strict reader that accepts only the game
// record's class graph and names the byte and member of any fault.
//
//   std::string bytes;
//   if (!WriteSaveStream(record, bytes, &why)) ...   // a limit was exceeded
//   SaveReadError error;
//   std::optional<GameData> back = ReadSaveStream(bytes, &error);
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/GameData.h"

namespace data {

// What the reader accepts; the writer refuses a record beyond them, so every
// file it writes can be read back.
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxSaveStringBytes = std::size_t{64} << 10;  // one string
inline constexpr std::size_t kMaxSaveTextBytes = std::size_t{4} << 20;     // all strings, repeats counted
inline constexpr std::size_t kMaxSaveArrayLength = 65536;                  // one array
inline constexpr std::size_t kMaxSaveArrayCells = std::size_t{1} << 18;    // all arrays
inline constexpr std::size_t kMaxSaveRecords = std::size_t{1} << 20;

// The code module the record's classes belong to, as the library record names it.
inline constexpr std::string_view kSaveLibraryName = "Zumbrel, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

struct SaveReadError {
  // A well-formed stream of the record's classes whose root is not a GameData.
  bool foreignRoot = false;
  std::size_t offset = 0;
  std::string path;  // "GameData.m_EpisodeData[0].Unlock"; empty for faults of the stream itself
  std::string message;
  // "byte 120, GameData.m_PlayerData: ..." in one line.
  std::string Describe() const;
};

// Replaces `out` with the stream of `data`; false (with the reason) when the
// record exceeds a limit above or holds a string that is not UTF-8.
bool WriteSaveStream(const GameData& data, std::string& out, std::string* error = nullptr);
// The record the stream holds, or none with the reason.
std::optional<GameData> ReadSaveStream(std::string_view bytes, SaveReadError* error = nullptr);

}  // namespace data
