// Sprites are PNG pictures in the content folder's sprites/ folder, named
// without the extension ("padlock" is sprites/padlock.png). The content rule
// here makes a sprite field that names no such picture a content error.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The picture's path under `contentDir`; empty when the name could leave the folder.
std::string SpritePath(const std::string& contentDir, const std::string& name);
// Adds a problem for `field` when `name` is set and names no picture of the
// running engine's content folder (nothing without a running engine).
void CheckSprite(const std::string& name, const char* field, std::vector<std::string>& problems);

}  // namespace platform
