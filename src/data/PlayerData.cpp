/*
 * Stores the starting coin count exactly as given.
 */
#include "data/PlayerData.h"

namespace data {

PlayerData::PlayerData(std::int32_t Coins) : PlayerCoins(Coins) {}

}  // namespace data
