/*
 * Forwards scene events to the hub, the HUD and the scene loader. Hub() and Ui() fetch their
 * target on every call, so these objects keep no reference that a scene change could leave stale.
 * Some operations go through a hub method, while others set the hub's objects directly and so
 * change less than the hub's own Switch does.
 */
#include "core/ManagerRefrences.h"

#include "core/GameManager.h"
#include "core/IHudPanels.h"
#include "data/PrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/ik/GrounderFullBodyBiped.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "platform/vehicles/VehicleController.h"

namespace core {

// Assigned on each component's first frame without a check, so the latest one replaces an earlier
// one.
platform::Ref<Player_Refrences> Player_Refrences::Instance;

namespace {
// The result is dereferenced at once, so these operations need a hub to exist.
GameManager& Hub() { return *GameManager::Instance(); }
IHudPanels& Ui() { return *IHudPanels::Instance(); }
// The vehicle camera on CarCam follows the car (true) or the van (false).
void SetFollowedVehicle(GameManager& hub, bool car) {
  auto* follower = hub.CarCam->GetComponent<platform::VehicleCameraController>();
  // A CarCam without a follower is left alone, but the chosen vehicle reference must be set.
  if (!follower) return;
  platform::GameObject& vehicle = car ? *hub.PlayerCar : *hub.PlayerVan;
  follower->SetTarget(vehicle.GetComponent<platform::VehicleController>());
}
}  // namespace

void ManagerRefrences::SetPlayerPositionAndRotation(platform::Transform* Dummy) { Hub().SetPlayerPosition(Dummy); }
void ManagerRefrences::SetPlayerCarPositionAndRotation(platform::Transform* Dummy) { Hub().SetPlayerCarPosition(Dummy); }
void ManagerRefrences::SetPlayerVanPositionAndRotation(platform::Transform* Dummy) { Hub().SetPlayerVanPosition(Dummy); }

// Toggles the object that carries the animator, not the hub's separate player reference.
void ManagerRefrences::Player_Status(bool Check) { Hub().Player->Owner().SetActive(Check); }

void ManagerRefrences::player_Com(bool Check) {
  if (auto* grounder = Hub().player->GetComponentInChildren<platform::GrounderFullBodyBiped>(true))
    grounder->SetEnabled(Check);
}

void ManagerRefrences::Switch(bool Check) { Hub().Switch(Check); }

// Swaps the cameras only: controls, vehicles and the HUD target stay as they were. The new camera
// goes on before the old one goes off.
void ManagerRefrences::Camera_Switch(bool Check) {
  GameManager& hub = Hub();
  if (Check) {
    hub.PlayerCam->SetActive(true);
    hub.CarCam->SetActive(false);
  } else {
    hub.PlayerCam->SetActive(false);
    hub.CarCam->SetActive(true);
  }
}

void ManagerRefrences::playerCar_Status(bool Check) {
  GameManager& hub = Hub();
  hub.PlayerCar->SetActive(Check);
  hub.PlayerCar_Controls->SetActive(Check);
}

// The van shares PlayerCar_Controls with the car. Unlike playerCar_Status, this also gives
// Player_Controls the opposite state, so leaving the van brings the on-foot controls back.
void ManagerRefrences::playerVan_Status(bool Check) {
  GameManager& hub = Hub();
  hub.PlayerVan->SetActive(Check);
  hub.PlayerCar_Controls->SetActive(Check);
  hub.Player_Controls->SetActive(!Check);
}

// Differs from SceneLoaderOne only in the stored index: 1 here, 0 there. The index is written
// after the load has been requested.
void ManagerRefrences::SceneLoader(std::string scene) {
  platform::Engine::Current().Scenes().LoadAsync(scene, platform::LoadMode::Single);
  data::EnironmentIndex.Set(1);
}

void ManagerRefrences::SceneLoaderOne(std::string scene) {
  platform::Engine::Current().Scenes().LoadAsync(scene, platform::LoadMode::Single);
  data::EnironmentIndex.Set(0);
}

void ManagerRefrences::Btn_Check() {
  Ui().ShowAllowAndStop();
}

void ManagerRefrences::Activity_Failed() { Ui().ShowMissionFailedPanel(); }

void ManagerRefrences::CarSiwtcher(bool Check) { SetFollowedVehicle(Hub(), Check); }

void ManagerRefrences::Hud(bool Check) { Hub().Hud_Switch(Check); }

// Both text references must be set; they receive the same string.
void ManagerRefrences::Brief(std::string BriefTxt) {
  GameManager& hub = Hub();
  hub.txt->SetText(BriefTxt);
  hub.Txt->SetText(BriefTxt);
}

void ManagerRefrences::Sprite_changer(std::string spr) {
  Ui().SetActionSprite(std::move(spr));
}

}  // namespace core
