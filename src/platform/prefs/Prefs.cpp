/*
 * Keeps named 32-bit integers in memory and mirrors them to prefs.json. The constructor loads the
 * file once, SetInt changes only the map and marks it dirty, and Flush, which the destructor also
 * calls, writes the whole map back. The free functions at the end reach the store of the current
 * engine, so they need a running one.
 */
#include "platform/prefs/Prefs.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/AtomicFile.h"

namespace platform {
namespace fs = std::filesystem;

Prefs::Prefs(std::string dataFolder) {
  // An empty folder leaves path_ empty: the store then works in memory only, and Flush has nothing
  // to write.
  if (!dataFolder.empty()) {
    path_ = (fs::path(dataFolder) / "prefs.json").string();
    Load();
  }
}

Prefs::~Prefs() { Flush(); }

void Prefs::Load() {
  std::string bytes;
  std::string reason;
  switch (ReadDataFile(path_, kMaxFileBytes, bytes, reason)) {
    case DataFileRead::Missing: return;
    case DataFileRead::Unreadable: break;
    case DataFileRead::Read:
      try {
        const auto j = nlohmann::json::parse(bytes);
        if (!j.is_object()) throw std::runtime_error("the file does not hold a JSON object");
        std::map<std::string, std::int32_t, std::less<>> values;
        for (const auto& [key, value] : j.items()) {
          if (!value.is_number_integer()) throw std::runtime_error("key \"" + key + "\" does not hold an integer");
          const auto v = value.get<std::int64_t>();
          // Large unsigned values need their own test, because reading them as signed wraps:
          // 18446744073709551615 would arrive as -1 and pass the range check below.
          if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
            throw std::runtime_error("key \"" + key + "\" holds a value outside 32 bits");
          if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            throw std::runtime_error("key \"" + key + "\" holds a value outside 32 bits");
          values.emplace(key, static_cast<std::int32_t>(v));
        }
        // Taken over only once every key is valid, so a file with one bad entry leaves the store
        // empty rather than half filled.
        values_ = std::move(values);
        return;
      } catch (const std::exception& e) {
        reason = e.what();
      }
      break;
  }
  std::string whyNotKept;
  const std::string aside = KeepAside(path_, &whyNotKept);
  if (aside.empty()) {
    // Writing the store would destroy the only copy of what the file held.
    writable_ = false;
    LogError("The preference file " + path_ + " could not be read (" + reason + ") nor moved aside (" + whyNotKept +
             "); the game runs with empty preferences and leaves the file as it is");
    return;
  }
  LogWarning("The preference file could not be read (" + reason + "); it was kept as " + aside +
                 " and the game starts with empty preferences",
             path_);
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::SetInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
    dirty_ = true;
  } else if (it->second != value) {
    // Setting the value a key already has does not mark the store dirty, so it causes no write.
    it->second = value;
    dirty_ = true;
  }
}

bool Prefs::Flush() {
  // True here means that nothing was attempted, not that the data is on disk: it also covers a
  // store without a path and one whose damaged file could not be moved aside.
  if (!dirty_ || path_.empty() || !writable_) return true;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  std::string error;
  if (!WriteFileAtomically(path_, j.dump(2) + "\n", &error)) {
    LogError("The preference file could not be written: " + error);
    return false;
  }
  // Cleared only after a successful write, so after a failure the next Flush tries again with the
  // full map.
  dirty_ = false;
  return true;
}

namespace prefs {
std::int32_t GetInt(std::string_view key, std::int32_t fallback) {
  return Engine::Current().GetPrefs().GetInt(key, fallback);
}
void SetInt(std::string_view key, std::int32_t value) { Engine::Current().GetPrefs().SetInt(key, value); }
}  // namespace prefs

}  // namespace platform
