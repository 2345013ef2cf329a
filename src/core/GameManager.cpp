/*
 * Runs the scene's shared callback lists and switches play between the player on foot and the
 * vehicles. On its first frame the hub refreshes its HUD and input references and runs the
 * init-all list; after that OnFrame and OnPhysicsStep each run their own list. Other objects enter
 * those lists through the Add functions at the end, which look the hub up through Instance(). The
 * switching and placing calls work on the scene references the hub holds, and most of them need
 * those references to be set.
 */
#include "core/GameManager.h"

#include "ads/AdHooks.h"
#include "core/ASMethods.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/hud/HudMarkerSystem.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace core {

platform::Ref<GameManager> GameManager::_Instance;

namespace {
// The node something is put at; a call without one fails as a missing reference.
const platform::Transform& Place(const platform::Transform* node) {
  if (!node) throw platform::MissingReference("no node to put it at");
  return *node;
}
platform::Ref<platform::HudMarkerSystem> FindHudMarkerSystem() { return platform::HudMarkerSystem::Instance(); }
// The input component on the same object as the player's animator.
platform::Single<IPlayerControl> FindPlayerController(GameManager& hub) {
  // Without a player animator, or without an IPlayerControl beside it, the result is empty and
  // SetControlls then does nothing.
  platform::Animator* player = hub.Player.Get();
  if (!player) return {};
  for (const auto& c : player->Owner().Components())
    if (auto* control = dynamic_cast<IPlayerControl*>(c.get())) return {*c, *control};
  return {};
}
}  // namespace

platform::Single<GameManager> GameManager::Instance() { return platform::SearchInstance(_Instance); }

void GameManager::OnCreated() {
  // A second hub never replaces a live one and is not destroyed.
  platform::ClaimInstance(_Instance, *this);
}

void GameManager::OnFirstFrame() { InitAllBehavior(); }

// The two references are looked up again on every call and before the list runs, so an entry's
// Init can already use them.
void GameManager::InitAllBehavior() {
  platform::Time::SetTargetFrameRate(60);
  Hud = FindHudMarkerSystem();
  Controller = FindPlayerController(*this);
  if (initAllRan_) return;  // never run twice
  // Set before the pass, so an entry that throws or calls back into this method cannot start the
  // list a second time.
  initAllRan_ = true;
  if (!m_InitAllBehavior.Empty()) m_InitAllBehavior.Run();
}

// Without a HUD marker system this does nothing, so switching still works. A null rig clears the
// HUD's camera.
void GameManager::SetHudTarget(platform::GameObject* cameraRig, platform::Transform* node) {
  platform::HudMarkerSystem* hud = Hud.Get();
  if (!hud) return;
  hud->SetPlayerCamera(cameraRig ? cameraRig->GetComponentInChildren<platform::Camera>() : nullptr);
  hud->SetPlayerNode(node);
}

// PlayerVan is left as it is; only the on-foot and car objects change. The HUD is retargeted last,
// once the new camera rig is active.
void GameManager::Switch(bool Check) {
  if (Check) {
    PlayerCar->SetActive(false);
    PlayerCar_Controls->SetActive(false);
    CarCam->SetActive(false);
    player->SetActive(true);
    Player_Controls->SetActive(true);
    PlayerCam->SetActive(true);
    // Player is the animator and player a separate object reference: the HUD follows the
    // animator's node, while player is what gets switched on and off.
    SetHudTarget(PlayerCam.Get(), &Player->Node());
  } else {
    player->SetActive(false);
    Player_Controls->SetActive(false);
    PlayerCam->SetActive(false);
    PlayerCar->SetActive(true);
    PlayerCar_Controls->SetActive(true);
    CarCam->SetActive(true);
    SetHudTarget(CarCam.Get(), &PlayerCar->Node());
  }
}

// Changes only what the HUD tracks; no object is activated, and both cases use CarCam.
void GameManager::Hud_Switch(bool Check) {
  SetHudTarget(CarCam.Get(), Check ? &PlayerCar->Node() : &PlayerVan->Node());
}

void GameManager::SetPlayerPosition(platform::Transform* t) { ASMethods::Align(Player->Node(), Place(t)); }
void GameManager::SetPlayerCarPosition(platform::Transform* t) { ASMethods::Align(PlayerCar->Node(), Place(t)); }
void GameManager::SetPlayerVanPosition(platform::Transform* t) { ASMethods::Align(PlayerVan->Node(), Place(t)); }

void GameManager::SetControlls(bool value) {
  if (IPlayerControl* controller = Controller.Get()) controller->SetCanControl(value);
}

void GameManager::TimeScale(float time) { platform::Time::SetScale(time); }

// Info's object stays inactive until HideBriefLater turns it back on. A panel without a
// TweenAnimation skips the animation, but the button is still hidden and restored.
void GameManager::InfoFunc() {
  Info->Owner().SetActive(false);
  if (auto* tweens = Mission_Panel->GetComponent<platform::TweenAnimation>()) tweens->Restart("Positive");
  StartRoutine(HideBriefLater());
}

platform::Routine GameManager::HideBriefLater() {
  co_await platform::Seconds{5};
  if (auto* tweens = Mission_Panel->GetComponent<platform::TweenAnimation>()) tweens->Restart("Negative");
  Info->Owner().SetActive(true);
}

void GameManager::GoogleAnalytic(std::string str) {
  platform::Log(str);
  ads::LogScreen(str);
}

void GameManager::OnFrame() {
  if (!m_TickUpdate.Empty()) m_TickUpdate.Run();
}

void GameManager::OnPhysicsStep() {
  if (!m_FixedTickUpdate.Empty()) m_FixedTickUpdate.Run();
}

// The id lets the list skip a manager destroyed before the pass. Without a hub nothing is stored,
// so the manager's Init is not queued.
void AppendToInitAll(IInitFromGameManager& manager, platform::ObjectId id) {
  if (auto hub = GameManager::Instance()) hub->m_InitAllBehavior.Append({&manager, id});
}

void IUpdateOptimizer::AddUpdate() {
  if (auto hub = GameManager::Instance()) {
    // The interface is not itself an Object, so the handle comes from a cross-cast. A target that
    // is no Object gets an empty id, which the list never sweeps: it must call RemoveUpdate before
    // it dies.
    auto* self = dynamic_cast<platform::Object*>(this);
    hub->m_TickUpdate.Append({this, self ? self->Id() : platform::ObjectId{}});
  }
}

void IUpdateOptimizer::RemoveUpdate() {
  // Reads the stored hub directly, so removal never searches the scenes for one. The empty id is
  // enough because entries compare by target alone. A target added twice needs two removals.
  if (GameManager* hub = GameManager::_Instance.Get()) hub->m_TickUpdate.Remove({this, {}});
}

void IFixedUpdateOptimizer::AddFixedUpdate() {
  if (auto hub = GameManager::Instance()) {
    auto* self = dynamic_cast<platform::Object*>(this);
    hub->m_FixedTickUpdate.Append({this, self ? self->Id() : platform::ObjectId{}});
  }
}

void IFixedUpdateOptimizer::RemoveFixedUpdate() {
  if (GameManager* hub = GameManager::_Instance.Get()) hub->m_FixedTickUpdate.Remove({this, {}});
}

}  // namespace core
