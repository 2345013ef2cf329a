// One weapon category of the game record: its weapon slots.
#pragma once

#include <cstdint>

#include "data/RecordArray.h"
#include "data/WeaponSelectionData.h"

namespace data {

struct WeaponCategoriesData {
  RecordArray<WeaponSelectionData> Weapon;

  // `size` empty slots; a negative size throws std::invalid_argument.
  explicit WeaponCategoriesData(std::int32_t size);
  friend bool operator==(const WeaponCategoriesData&, const WeaponCategoriesData&) = default;
};

}  // namespace data
