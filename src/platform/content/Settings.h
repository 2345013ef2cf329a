// Project settings from content/settings.json: the 32 named layers, the tags,
// and named values (ad units, store links, analytics endpoint, ...), each
// overridable by an environment variable ZUMBREL_<NAME>.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Settings {
 public:
  Settings();
  // Reads the file; false with `error` naming the file and field on a bad file.
  bool LoadFile(const std::string& path, std::string& error);

  // Layer index by name, or -1.
  int LayerIndex(std::string_view name) const;
  const std::string& LayerName(int index) const { return layers_[static_cast<std::size_t>(index & 31)]; }
  std::vector<std::string> LayerNames() const;
  bool HasTag(std::string_view tag) const;
  const std::vector<std::string>& Tags() const { return tags_; }
  // A named value: ZUMBREL_<NAME> from the environment wins over the file.
  std::string Value(std::string_view name, std::string_view fallback = {}) const;
  void SetValue(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }

 private:
  std::array<std::string, 32> layers_;
  std::vector<std::string> tags_;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
