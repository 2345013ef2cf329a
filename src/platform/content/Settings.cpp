/*
 * Starts from built-in layers and tags, lays a JSON settings file over them, and answers lookups
 * by name on the merged result. Loading checks and stores one section after another, so a load
 * that fails midway leaves the entries already read in place. Named values ask the process
 * environment on each lookup before the stored map.
 */
#include "platform/content/Settings.h"

#include "platform/content/ContentFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

// The slots not named here stay empty, and an empty string marks an unused layer for LayerIndex
// and LayerNames.
Settings::Settings() {
  layers_[0] = "Default";
  layers_[1] = "TransparentFX";
  layers_[2] = "Ignore Raycast";
  layers_[4] = "Water";
  layers_[5] = "UI";
  tags_ = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

bool Settings::LoadFile(const std::string& path, std::string& error) {
  std::string text;
  nlohmann::json j;
  if (!ReadContentFile(path, text, error) || !ParseJson(text, j, error)) {
    error = path + ": " + error;
    return false;
  }
  if (!j.is_object()) {
    error = path + ": expected a JSON object";
    return false;
  }
  if (j.contains("layers")) {
    const auto& l = j["layers"];
    if (!l.is_object()) {
      error = path + ": /layers: expected an object of index -> name";
      return false;
    }
    for (const auto& [k, v] : l.items()) {
      char* end = nullptr;
      const long idx = std::strtol(k.c_str(), &end, 10);
      // strtol reads an empty key as 0 and stops at the first character that is not a digit, so
      // both k.empty() and *end are tested: "31" passes, "3a" and "32" are refused before the
      // index reaches the array.
      if (k.empty() || *end || idx < 0 || idx > 31 || !v.is_string()) {
        error = path + ": /layers/" + k + ": expected an index 0..31 naming a layer";
        return false;
      }
      // An entry replaces whatever name its slot had, defaults included; an empty name makes the
      // slot unused.
      layers_[static_cast<std::size_t>(idx)] = v.get<std::string>();
    }
  }
  if (j.contains("tags")) {
    const auto& t = j["tags"];
    if (!t.is_array()) {
      error = path + ": /tags: expected an array of names";
      return false;
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (!t[i].is_string()) {
        error = path + ": /tags/" + std::to_string(i) + ": expected a name";
        return false;
      }
      // Tags from the file add to the built-in ones, and a tag already present is skipped so the
      // list holds no duplicates.
      if (!HasTag(t[i].get<std::string>())) tags_.push_back(t[i].get<std::string>());
    }
  }
  if (j.contains("values")) {
    const auto& v = j["values"];
    if (!v.is_object()) {
      error = path + ": /values: expected an object of name -> text";
      return false;
    }
    for (const auto& [k, val] : v.items()) {
      if (!val.is_string()) {
        error = path + ": /values/" + k + ": expected a string";
        return false;
      }
      values_[k] = val.get<std::string>();
    }
  }
  // A misspelled section such as "layer" is reported here instead of being silently ignored.
  for (const auto& [k, val] : j.items()) {
    if (k != "layers" && k != "tags" && k != "values") {
      error = path + ": /" + k + ": unknown setting; expected layers, tags or values";
      return false;
    }
  }
  return true;
}

// When two slots share a name, the lowest index wins. An empty name never matches, so it gives -1.
int Settings::LayerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (!layers_[i].empty() && layers_[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> Settings::LayerNames() const {
  std::vector<std::string> out;
  for (const auto& l : layers_)
    if (!l.empty()) out.push_back(l);
  return out;
}

bool Settings::HasTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// Only the environment lookup uses upper case: "adUnit" is sought as ZUMBREL_ADUNIT, then in the
// map as "adUnit". A variable that is set but empty still wins, because only a null from getenv
// falls through.
std::string Settings::Value(std::string_view name, std::string_view fallback) const {
  std::string env = "ZUMBREL_";
  for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const char* v = std::getenv(env.c_str())) return v;
  auto it = values_.find(name);
  return it == values_.end() ? std::string(fallback) : it->second;
}

}  // namespace platform
