/*
 * Maps sprite names to picture files and reports names that have none. CheckSprite lets SpritePath
 * turn down a malformed name, then lists the pictures present so the message shows what can be
 * used.
 */
#include "platform/ui/Sprites.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Engine.h"

namespace platform {

namespace fs = std::filesystem;

std::string SpritePath(const std::string& contentDir, const std::string& name) {
  // ".." is refused anywhere in the name, so "a..b" fails too. Separators are refused below, which
  // also rules out subfolders.
  if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos) return {};
  if (std::any_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }))
    return {};
  return (fs::path(contentDir) / "sprites" / (name + ".png")).string();
}

void CheckSprite(const std::string& name, const char* field, std::vector<std::string>& problems) {
  if (name.empty() || !Engine::HasCurrent()) return;
  const std::string& contentDir = Engine::Current().Config().contentDir;
  const std::string path = SpritePath(contentDir, name);
  std::error_code ec;
  if (!path.empty() && fs::is_regular_file(path, ec)) return;
  std::vector<std::string> names;
  // With the error code, a sprites folder that cannot be opened gives an empty loop, not an
  // exception, and the message ends in "none".
  for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "sprites", ec))
    if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting keeps the message the same between runs.
  std::sort(names.begin(), names.end());
  std::string known;
  for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
  problems.push_back(std::string(field) + ": no sprite \"" + name + "\" (sprites/" + name + ".png); sprites: " +
                     (known.empty() ? "none" : known));
}

}  // namespace platform
