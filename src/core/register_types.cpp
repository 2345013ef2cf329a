#include "core/register_types.h"

#include "core/GameManager.h"
#include "core/MinMax.h"
#include "core/demo/HubDemo.h"
#include "platform/content/Registry.h"

namespace core {

void register_types(platform::Registry& registry) {
  registry.Record<MinMax>("MinMax").Field("min", &MinMax::min).Field("max", &MinMax::max);
  registry.Component<GameManager>("GameManager")
      .Field("player", &GameManager::player)
      .Field("PlayerCar", &GameManager::PlayerCar)
      .Field("PlayerVan", &GameManager::PlayerVan)
      .Field("Player_Controls", &GameManager::Player_Controls)
      .Field("PlayerCar_Controls", &GameManager::PlayerCar_Controls)
      .Field("PlayerCam", &GameManager::PlayerCam)
      .Field("CarCam", &GameManager::CarCam)
      .Field("Mission_Panel", &GameManager::Mission_Panel)
      .Op("InitAllBehavior", &GameManager::InitAllBehavior);
  RegisterDemoTypes(registry);
}

}  // namespace core
