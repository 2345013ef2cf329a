// The weapons part of the game record: the weapon in hand for each kind and
// the weapon categories with their unlock flags.
#pragma once

#include <cstdint>

#include "data/RecordArray.h"
#include "data/WeaponCategoriesData.h"

namespace data {

struct WeaponData {
  std::int32_t CurrentLightWeapon;
  std::int32_t CurrentHeavyWeapon;
  std::int32_t CurrentRangedWeapon;
  RecordArray<WeaponCategoriesData> m_Weapons;

  // Current weapons 0; two categories of five weapons, only the first of each unlocked.
  WeaponData();
  friend bool operator==(const WeaponData&, const WeaponData&) = default;
};

}  // namespace data
