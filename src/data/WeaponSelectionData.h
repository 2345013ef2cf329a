// One weapon of a weapon category in the game record: its name and whether
// the player has unlocked it.
#pragma once

#include <string>

namespace data {

struct WeaponSelectionData {
  std::string Name;
  bool unlock;

  // Name "Weapon".
  explicit WeaponSelectionData(bool isunlock);
  friend bool operator==(const WeaponSelectionData&, const WeaponSelectionData&) = default;
};

}  // namespace data
