#include "platform/engine/DataFolder.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string ResolveDataFolder(const std::string& overrideDir) {
  namespace fs = std::filesystem;
  std::string dir = overrideDir;
  if (dir.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
      dir = (fs::path(xdg) / "zumbrel").string();
    } else if (char* sdl = SDL_GetPrefPath("", "zumbrel")) {
      dir = sdl;
      SDL_free(sdl);
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    }
  }
  if (dir.empty()) return {};
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return {};
  return dir;
}

}  // namespace platform
