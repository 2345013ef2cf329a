/*
 * Fills the new-game record; slot i is named with i + 1, so slot 0 holds "Level1".
 */
#include "data/GameData.h"

#include <string>

namespace data {

GameData::GameData() : m_EpisodeData(1) {
  EpisodeData& episode = m_EpisodeData[0].emplace(10, true);
  for (std::size_t i = 0; i < episode.m_LevelData.size(); ++i)
    episode.m_LevelData[i].emplace("Level" + std::to_string(i + 1), i == 0);
}

}  // namespace data
