/*
 * Fills the default weapons record from the outside in.
 */
#include "data/WeaponData.h"

namespace data {

WeaponData::WeaponData() : CurrentLightWeapon(0), CurrentHeavyWeapon(0), CurrentRangedWeapon(0), m_Weapons(2) {
  for (auto& category : m_Weapons) {
    category.emplace(5);
    // True for slot 0 only, so slots 1 to 4 start locked.
    for (std::size_t slot = 0; slot < category->Weapon.size(); ++slot) category->Weapon[slot].emplace(slot == 0);
  }
}

}  // namespace data
