// Safe reading and replacement of the files the game keeps in its data folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to a new file of a unique name beside `path`, flushes it to
// disk and renames it over `path`: readers see either the old or the new
// content, never a mix, and a stale leftover of an earlier write never blocks
// this one.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

enum class DataFileRead { Missing, Read, Unreadable };
// Reads a whole file of at most `maxBytes`. Anything but a regular file (a
// folder, a FIFO, a device) is Unreadable, without blocking; `why` says why.
DataFileRead ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& why);

// Renames an unreadable file out of the way as path + ".unreadable-N", with
// the first N not taken, and returns the new name. Never replaces an existing
// file: when no name is free or the rename fails it returns empty and `path`
// stays as it is.
std::string KeepAside(const std::string& path, std::string* error = nullptr);

}  // namespace platform
