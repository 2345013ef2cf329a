#include "core/VehicleEntry.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/IHudPanels.h"
#include "platform/engine/Clock.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/VehicleCameraController.h"
#include "platform/vehicles/VehicleController.h"

namespace core {

namespace {

constexpr float kOnItsSide = 0.35f;    // the roof's up below this (the cosine of about 70 degrees): not on its wheels
constexpr float kAllButStill = 1.5f;   // metres per second
constexpr float kRightingLift = 0.6f;  // metres it is lifted to come down on its wheels

bool Showing(const platform::GameObject* g) { return g && g->ActiveInHierarchy(); }

// The player is on foot.
bool OnFoot(const GameManager& hub) { return Showing(hub.player.Get()); }

platform::VehicleController* ControllerOf(platform::GameObject* g) {
  return g ? g->GetComponent<platform::VehicleController>() : nullptr;
}

// The HUD's action button is up for a context binding.
bool ContextButtonUp() {
  auto hud = IHudPanels::Instance();
  if (!hud) return false;
  const platform::Button* button = hud->GetActionButton().Get();
  return button && Showing(&button->Owner()) && button->interactable;
}

}  // namespace

platform::GameObject* VehicleEntry::Driven(const GameManager& hub) {
  if (OnFoot(hub)) return nullptr;
  platform::GameObject* van = hub.PlayerVan.Get();
  if (Showing(van))
    if (platform::GameObject* rig = hub.CarCam.Get())
      if (auto* follow = rig->GetComponent<platform::VehicleCameraController>())
        if (follow->Target() && &follow->Target()->Owner() == van) return van;
  platform::GameObject* car = hub.PlayerCar.Get();
  return Showing(car) ? car : nullptr;
}

void VehicleEntry::Park(platform::GameObject& car) {
  if (auto* vehicle = ControllerOf(&car)) {
    vehicle->SetInputEnabled(false);
    vehicle->SetInputs(0, 1, 0);
  }
}

void VehicleEntry::Right(platform::GameObject& vehicle) {
  platform::Transform& node = vehicle.Node();
  platform::Vec3 heading = node.Forward();
  heading.y = 0;
  // Nose straight up or down: the roof's direction says which way it faced.
  if (glm::length(heading) < 0.1f) heading = platform::Vec3(node.Up().x, 0, node.Up().z) * -glm::sign(node.Forward().y);
  if (glm::length(heading) < 0.1f) heading = platform::Vec3(0, 0, 1);
  node.SetPositionAndRotation(node.Position() + platform::Vec3(0, kRightingLift, 0),
                              platform::LookRotation(platform::SafeNormalize(heading), platform::Vec3(0, 1, 0)));
  if (auto* body = vehicle.GetComponent<platform::Rigidbody>()) {
    body->SetVelocity(platform::Vec3(0));
    body->SetAngularVelocity(platform::Vec3(0));
  }
  platform::LogWarning("Overturned, set back on its wheels", vehicle.Name());
}

bool VehicleEntry::Enter() {
  auto hub = GameManager::Instance();
  if (!hub || !OnFoot(*hub)) return false;
  platform::GameObject* car = hub->PlayerCar.Get();
  if (!car || !car->ActiveInHierarchy()) return false;
  const platform::Vec3 d = car->Node().Position() - hub->player->Node().Position();
  if (std::hypot(d.x, d.z) > Range || std::abs(d.y) > 2) return false;
  if (platform::GameObject* rig = hub->CarCam.Get())
    if (auto* follow = rig->GetComponent<platform::VehicleCameraController>()) follow->SetTarget(ControllerOf(car));
  hub->Switch(false);
  return true;
}

bool VehicleEntry::Leave() {
  auto hub = GameManager::Instance();
  if (!hub || !hub->PlayerCar || Driven(*hub) != hub->PlayerCar.Get()) return false;
  platform::GameObject& car = *hub->PlayerCar;
  platform::GameObject& player = *hub->player;
  const auto* vehicle = ControllerOf(&car);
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
    driven_ = {};
    return true;
  }
  platform::LogWarning("No room beside the car to get out", car.Name());
  return false;
}

void VehicleEntry::OnFrame() {
  auto hub = GameManager::Instance();
  if (!hub) return;
  // However the player got in (this button or a mission's event lists), the
  // vehicle he sits in drives on the keys and the others stand braked.
  platform::GameObject* driven = Driven(*hub);
  const platform::ObjectId now = driven ? driven->Id() : platform::ObjectId{};
  if (!started_ || now != driven_) {
    started_ = true;
    driven_ = now;
    overturned_ = 0;
    for (platform::GameObject* vehicle : {hub->PlayerCar.Get(), hub->PlayerVan.Get()}) {
      if (!vehicle) continue;
      if (vehicle == driven) {
        if (auto* controller = ControllerOf(vehicle)) controller->SetInputEnabled(true);
      } else {
        Park(*vehicle);
      }
    }
  }
  if (driven) {
    const auto* controller = ControllerOf(driven);
    const bool still = !controller || controller->Speed() < kAllButStill;
    overturned_ = driven->Node().Up().y < kOnItsSide && still ? overturned_ + platform::Time::Delta() : 0;
    if (overturned_ >= RightingDelay) {
      overturned_ = 0;
      Right(*driven);
    }
  }
  // A context binding's button takes the key while it is up (or was, until
  // the key pressed it this frame).
  const bool context = ContextButtonUp();
  const bool yield = context || contextShown_;
  contextShown_ = context;
  if (yield || !platform::Input::GetButtonDown("Action")) return;
  // While a conversation or a cutscene holds the controls the same key
  // advances it; it must not also put the player in or out of the car.
  if (const IPlayerControl* control = hub->Controller.Get(); control && !control->HasControl()) return;
  if (!Enter()) Leave();
}

}  // namespace core
