// Reading a content file: bounded in size, a regular file only, and JSON
// whose every refusal is one "not valid JSON" message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/Registry.h"

namespace platform {

// Larger content files are refused before they are read.
inline constexpr std::uintmax_t kMaxContentFileBytes = 64u << 20;

// Reads a whole content file (a regular file of at most kMaxContentFileBytes);
// false with `why` set when it cannot.
bool ReadContentFile(const std::string& path, std::string& out, std::string& why);

// Parses JSON text; false with "not valid JSON: …" in `error` for any text
// the JSON library refuses, numbers too large for a double included.
bool ParseJson(std::string_view text, Json& out, std::string& error);

}  // namespace platform
