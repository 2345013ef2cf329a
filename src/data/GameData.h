// The saved game record: coins, character, weapons, the current episode and
// level, and the episodes with their levels. The root of the save file.
#pragma once

#include <cstdint>

#include "data/CharacterData.h"
#include "data/EpisodeData.h"
#include "data/PlayerData.h"
#include "data/RecordArray.h"
#include "data/WeaponData.h"

namespace data {

struct GameData {
  PlayerData m_PlayerData{0};
  CharacterData m_CharacterData{0};
  WeaponData m_WeaponData;
  std::int32_t CurrentEpisode = 0;
  std::int32_t CurrentLevel = 0;
  RecordArray<EpisodeData> m_EpisodeData;

  // A new game: one unlocked episode of ten levels "Level1".."Level10", only the first unlocked.
  GameData();
  friend bool operator==(const GameData&, const GameData&) = default;
};

}  // namespace data
