// One level of an episode in the game record: the scene it plays and whether
// the player has unlocked it.
#pragma once

#include <string>

namespace data {

struct LevelData {
  std::string LevelSceneName;
  bool Unlock;

  LevelData(std::string sceneName, bool isUnlock);
  friend bool operator==(const LevelData&, const LevelData&) = default;
};

}  // namespace data
