// One episode of the game record: its level count, its unlock flag and its levels.
#pragma once

#include <cstdint>

#include "data/LevelData.h"
#include "data/RecordArray.h"

namespace data {

struct EpisodeData {
  std::int32_t EpisodeTotalLevel;
  bool Unlock;
  RecordArray<LevelData> m_LevelData;

  // `TotalLevel` empty level slots; a negative count throws std::invalid_argument.
  EpisodeData(std::int32_t TotalLevel, bool isUnlock);
  friend bool operator==(const EpisodeData&, const EpisodeData&) = default;
};

}  // namespace data
