// The persistent preference store: string keys mapping to 32-bit integers,
// kept in prefs.json in the data folder. Written at the end of any frame in
// which it changed (and at exit) by writing a new file and renaming it over
// the old one, so a crash leaves either the old or the new content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class Prefs {
 public:
  // An empty folder keeps the store in memory only.
  explicit Prefs(std::string dataFolder = {});
  ~Prefs();

  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  void SetInt(std::string_view key, std::int32_t value);
  bool HasKey(std::string_view key) const;
  // Writes the file if anything changed since the last write; false on an I/O failure.
  // A store whose unreadable file could not be moved aside never writes it.
  bool Flush();
  bool Dirty() const { return dirty_; }
  bool Writable() const { return writable_; }
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  const std::string& FilePath() const { return path_; }
  const std::map<std::string, std::int32_t, std::less<>>& Values() const { return values_; }

 private:
  void Load();
  std::string path_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  bool dirty_ = false;
  bool writable_ = true;
};

// Reads and writes the running engine's store.
namespace prefs {
std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
void SetInt(std::string_view key, std::int32_t value);
}  // namespace prefs

}  // namespace platform
