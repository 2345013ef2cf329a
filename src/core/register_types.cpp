/*
 * Ties the core types, their data fields and their callable operations to the strings that content
 * knows them by. Each chain describes one type, pairing a string with a member pointer.
 * CallOperation compares operation strings exactly, so a C++ member can be renamed while its
 * string stays. A changed operation string still compiles, but a caller using the old one gets
 * false and nothing runs.
 */
#include "core/register_types.h"

#include "core/GameManager.h"
#include "core/ManagerRefrences.h"
#include "core/MinMax.h"
#include "core/VehicleEntry.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/content/Registry.h"

namespace core {

void register_types(platform::Registry& registry) {
  registry.Record<MinMax>("MinMax").Field("min", &MinMax::min).Field("max", &MinMax::max);
  // Player and player are separate fields, told apart by case alone, as are txt and Txt. Cutscene
  // code uses Player as the character's Animator, while player is the object whose active state
  // tells VehicleEntry that he is on foot.
  registry.Component<GameManager>("GameManager")
      .Field("Player", &GameManager::Player)
      .Field("player", &GameManager::player)
      .Field("PlayerCar", &GameManager::PlayerCar)
      .Field("PlayerVan", &GameManager::PlayerVan)
      .Field("Player_Controls", &GameManager::Player_Controls)
      .Field("PlayerCar_Controls", &GameManager::PlayerCar_Controls)
      .Field("PlayerCam", &GameManager::PlayerCam)
      .Field("CarCam", &GameManager::CarCam)
      .Field("Mission_Panel", &GameManager::Mission_Panel)
      .Field("Info", &GameManager::Info)
      .Field("txt", &GameManager::txt)
      .Field("Txt", &GameManager::Txt)
      .Op("InitAllBehavior", &GameManager::InitAllBehavior)
      .Op("Switch", &GameManager::Switch)
      .Op("Hud_Switch", &GameManager::Hud_Switch)
      .Op("SetPlayerPosition", &GameManager::SetPlayerPosition)
      .Op("SetPlayerCarPosition", &GameManager::SetPlayerCarPosition)
      .Op("SetPlayerVanPosition", &GameManager::SetPlayerVanPosition)
      .Op("SetControlls", &GameManager::SetControlls)
      .Op("TimeScale", &GameManager::TimeScale)
      .Op("InfoFunc", &GameManager::InfoFunc)
      .Op("GoogleAnalytic", &GameManager::GoogleAnalytic);
  // Switch is registered for GameManager too; the lookup begins at the target component's own
  // type, so the component chosen decides which one runs.
  registry.Component<ManagerRefrences>("ManagerRefrences")
      .Op("SetPlayerPositionAndRotation", &ManagerRefrences::SetPlayerPositionAndRotation)
      .Op("SetPlayerCarPositionAndRotation", &ManagerRefrences::SetPlayerCarPositionAndRotation)
      .Op("SetPlayerVanPositionAndRotation", &ManagerRefrences::SetPlayerVanPositionAndRotation)
      .Op("Player_Status", &ManagerRefrences::Player_Status)
      .Op("player_Com", &ManagerRefrences::player_Com)
      .Op("Switch", &ManagerRefrences::Switch)
      .Op("Camera_Switch", &ManagerRefrences::Camera_Switch)
      .Op("playerCar_Status", &ManagerRefrences::playerCar_Status)
      .Op("playerVan_Status", &ManagerRefrences::playerVan_Status)
      .Op("SceneLoader", &ManagerRefrences::SceneLoader)
      .Op("SceneLoaderOne", &ManagerRefrences::SceneLoaderOne)
      .Op("Btn_Check", &ManagerRefrences::Btn_Check)
      .Op("Activity_Failed", &ManagerRefrences::Activity_Failed)
      .Op("CarSiwtcher", &ManagerRefrences::CarSiwtcher)
      .Op("Hud", &ManagerRefrences::Hud)
      .Op("Brief", &ManagerRefrences::Brief)
      .Op("Sprite_changer", &ManagerRefrences::Sprite_changer);
  // Range limits the horizontal distance only: a car 3 m away but 2.5 m higher is refused, since
  // Enter also wants a height difference of at most 2 m. CallOperation returns true once Enter or
  // Leave has been invoked, even if that method itself returned false.
  registry.Component<VehicleEntry>("VehicleEntry")
      .Field("Range", &VehicleEntry::Range)
      .Field("ExitSpeed", &VehicleEntry::ExitSpeed)
      .Field("DoorOffset", &VehicleEntry::DoorOffset)
      .Op("Enter", &VehicleEntry::Enter)
      .Op("Leave", &VehicleEntry::Leave);
  registry.Component<Player_Refrences>("Player_Refrences")
      .Field("Players", &Player_Refrences::Players)
      .Field("Avatars", &Player_Refrences::Avatars);
}

}  // namespace core
