/*
 * Takes over the scene name and stores the unlock flag.
 */
#include "data/LevelData.h"

#include <utility>

namespace data {

LevelData::LevelData(std::string sceneName, bool isUnlock) : LevelSceneName(std::move(sceneName)), Unlock(isUnlock) {}

}  // namespace data
