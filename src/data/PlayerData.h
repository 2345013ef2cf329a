// The player's part of the saved game record: the coins.
#pragma once

#include <cstdint>

namespace data {

struct PlayerData {
  std::int32_t PlayerCoins;

  explicit PlayerData(std::int32_t Coins);
  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace data
