/*
 * Binds DataManager and its save, load and unlock operations to names in the registry.
 */
#include "data/register_types.h"

#include "data/DataManager.h"
#include "platform/content/Registry.h"

namespace data {

// The strings are independent of the C++ identifiers: renaming a method leaves its registered name
// as it was.
void register_types(platform::Registry& registry) {
  registry.Component<DataManager>("DataManager")
      .Op("Save", &DataManager::Save)
      .Op("Load", &DataManager::Load)
      .Op("SaveAndLoad", &DataManager::SaveAndLoad)
      .Op("UnlockNextLevel", &DataManager::UnlockNextLevel)
      .Op("UnlockAllLevels", &DataManager::UnlockAllLevels)
      .Op("UnlockAllWeapons", &DataManager::UnlockAllWeapons);
}

}  // namespace data
