// Safe file replacement for everything the game keeps in its data folder.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to a new file beside `path`, flushes it to disk and renames
// it over `path`: readers see either the old or the new content, never a mix.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// Renames an unreadable file out of the way (path + ".unreadable-N") and returns the new name.
std::string KeepAside(const std::string& path);

}  // namespace platform
