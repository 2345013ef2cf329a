/*
 * Builds one weapon slot; the name is the same whatever the flag.
 */
#include "data/WeaponSelectionData.h"

namespace data {

WeaponSelectionData::WeaponSelectionData(bool isunlock) : Name("Weapon"), unlock(isunlock) {}

}  // namespace data
