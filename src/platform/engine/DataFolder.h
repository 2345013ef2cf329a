// Where the game keeps progress, preferences, the save file and its log.
#pragma once

#include <string>

namespace platform {

// `overrideDir` when given (--data-dir), else $XDG_DATA_HOME/zumbrel, else
// SDL's per-user folder for the game. Created when missing; empty on failure.
std::string ResolveDataFolder(const std::string& overrideDir);

}  // namespace platform
