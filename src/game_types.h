// Registers every component type of the engine and the game, folder by folder.
#pragma once

namespace platform {
class Registry;
}

void RegisterGameTypes(platform::Registry& registry);
