// A small game-play scene for the hub, HUD and mission tests: the hub, the
// player with its input and body, the HUD widgets and panels, and missions.
// tests/e2e/GamePlayFixtureTest checks it against the shipped "Game Play".
#pragma once

#include <string>

#include "support/Testing.h"

namespace testing_support {

// The content folder with two small environment scenes, "Env A" and "Env B".
inline std::string GamePlayContent() { return std::string(ZUMBREL_TEST_FIXTURES) + "/gameplay"; }

// The scene's objects; `missions` is spliced into the object list (JSON
// objects, comma-first) and `managerFields` into the ActivityManager's fields.
std::string GamePlayScene(const std::string& missions = "", const std::string& activityEntries = "[]",
                          const std::string& extraManagers = "");

}  // namespace testing_support
