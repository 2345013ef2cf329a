/*
 * Builds an episode whose level slots all start empty.
 */
#include "data/EpisodeData.h"

#include <stdexcept>
#include <string>

namespace data {

namespace {
std::size_t CheckedCount(std::int32_t count) {
  // Checked before the cast, since a negative count would become a huge unsigned size.
  if (count < 0) throw std::invalid_argument("EpisodeData: negative level count " + std::to_string(count));
  return static_cast<std::size_t>(count);
}
}  // namespace

EpisodeData::EpisodeData(std::int32_t TotalLevel, bool isUnlock)
    : EpisodeTotalLevel(TotalLevel), Unlock(isUnlock), m_LevelData(CheckedCount(TotalLevel)) {}

}  // namespace data
