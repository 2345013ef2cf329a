#include "core/VehicleEntry.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "platform/vehicles/VehicleController.h"

namespace core {

namespace {

// The player is on foot and the car is there to get into.
bool OnFoot(const GameManager& hub) {
  const platform::GameObject* player = hub.player.Get();
  return player && player->ActiveInHierarchy();
}

bool InCar(const GameManager& hub) {
  const platform::GameObject* car = hub.PlayerCar.Get();
  return car && car->ActiveInHierarchy() && !OnFoot(hub);
}

}  // namespace

void VehicleEntry::Park(platform::GameObject& car) {
  if (auto* vehicle = car.GetComponent<platform::VehicleController>()) {
    vehicle->SetInputEnabled(false);
    vehicle->SetInputs(0, 1, 0);
  }
}

bool VehicleEntry::Enter() {
  auto hub = GameManager::Instance();
  if (!hub || !OnFoot(*hub)) return false;
  platform::GameObject* car = hub->PlayerCar.Get();
  if (!car || !car->ActiveInHierarchy()) return false;
  const platform::Vec3 d = car->Node().Position() - hub->player->Node().Position();
  if (std::hypot(d.x, d.z) > Range || std::abs(d.y) > 2) return false;
  if (platform::GameObject* rig = hub->CarCam.Get())
    if (auto* follow = rig->GetComponent<platform::VehicleCameraController>())
      follow->SetTarget(car->GetComponent<platform::VehicleController>());
  hub->Switch(false);
  return true;
}

bool VehicleEntry::Leave() {
  auto hub = GameManager::Instance();
  if (!hub || !InCar(*hub)) return false;
  platform::GameObject& car = *hub->PlayerCar;
  platform::GameObject& player = *hub->player;
  const auto* vehicle = car.GetComponent<platform::VehicleController>();
  if (vehicle && std::abs(vehicle->ForwardSpeed()) > ExitSpeed) return false;
  // The driver's door first, then the other side; never into a wall.
  const platform::Transform& node = car.Node();
  const platform::Vec3 right = node.Right();
  const platform::Vec3 flatRight = platform::SafeNormalize(platform::Vec3(right.x, 0, right.z));
  const platform::Vec3 centre = node.Position();
  const platform::LayerMask solid(platform::kDefaultRaycastLayers.value & ~(1u << car.Layer()) & ~(1u << player.Layer()));
  for (const float side : {-1.0f, 1.0f}) {
    const platform::Vec3 at = centre + flatRight * (side * DoorOffset);
    if (platform::Physics::CheckSphere(at + platform::Vec3(0, 1.0f, 0), 0.35f, solid)) continue;
    const platform::Vec3 forward = node.Forward();
    player.Node().SetPositionAndRotation(
        platform::Vec3(at.x, centre.y, at.z),
        platform::LookRotation(platform::Vec3(forward.x, 0, forward.z), platform::Vec3(0, 1, 0)));
    hub->Switch(true);
    // Switch hides the car; it stays in the street, parked.
    car.SetActive(true);
    Park(car);
    driving_ = 0;
    return true;
  }
  platform::LogWarning("No room beside the car to get out", car.Name());
  return false;
}

void VehicleEntry::OnFrame() {
  auto hub = GameManager::Instance();
  if (!hub) return;
  // However the player got in (this button or a mission's switch), the car
  // drives on the keys while he sits in it and stands braked once he is out.
  const bool driving = InCar(*hub);
  if (static_cast<int>(driving) != driving_) {
    driving_ = driving ? 1 : 0;
    if (platform::GameObject* car = hub->PlayerCar.Get()) {
      if (driving) {
        if (auto* vehicle = car->GetComponent<platform::VehicleController>()) vehicle->SetInputEnabled(true);
      } else {
        Park(*car);
      }
    }
  }
  if (!platform::Input::GetButtonDown("Action")) return;
  // While a conversation or a cutscene holds the controls the same key
  // advances it; it must not also put the player in or out of the car.
  if (const IPlayerControl* control = hub->Controller.Get(); control && !control->HasControl()) return;
  if (!Enter()) Leave();
}

}  // namespace core
