#include "core/GameManager.h"

#include "core/SingleInstance.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace core {

platform::Ref<GameManager> GameManager::_Instance;

namespace {
// The HUD marker system's single instance; none until that system is part of the scene.
platform::Ref<platform::HudMarkerSystem> FindHudMarkerSystem() { return {}; }
// The input component on the player's object; none until the player carries one.
platform::Ref<character::ControllerInputManager> FindPlayerController(GameManager&) { return {}; }
}  // namespace

GameManager* GameManager::Instance() { return SearchInstance(_Instance); }

void GameManager::OnCreated() {
  // A second hub never replaces a live one and is not destroyed.
  ClaimInstance(_Instance, *this);
}

void GameManager::OnFirstFrame() { InitAllBehavior(); }

void GameManager::InitAllBehavior() {
  platform::Time::SetTargetFrameRate(60);
  Hud = FindHudMarkerSystem();
  Controller = FindPlayerController(*this);
  if (initAllRan_) return;  // never run twice
  initAllRan_ = true;
  if (!m_InitAllBehavior.Empty()) m_InitAllBehavior.Run();
}

void GameManager::OnFrame() {
  if (!m_TickUpdate.Empty()) m_TickUpdate.Run();
}

void GameManager::OnPhysicsStep() {
  if (!m_FixedTickUpdate.Empty()) m_FixedTickUpdate.Run();
}

void IUpdateOptimizer::AddUpdate() {
  if (GameManager* hub = GameManager::Instance()) {
    auto* self = dynamic_cast<platform::Object*>(this);
    hub->m_TickUpdate.Append({this, self ? self->Id() : platform::ObjectId{}});
  }
}

void IUpdateOptimizer::RemoveUpdate() {
  if (GameManager* hub = GameManager::_Instance.Get()) hub->m_TickUpdate.Remove({this, {}});
}

void IFixedUpdateOptimizer::AddFixedUpdate() {
  if (GameManager* hub = GameManager::Instance()) {
    auto* self = dynamic_cast<platform::Object*>(this);
    hub->m_FixedTickUpdate.Append({this, self ? self->Id() : platform::ObjectId{}});
  }
}

void IFixedUpdateOptimizer::RemoveFixedUpdate() {
  if (GameManager* hub = GameManager::_Instance.Get()) hub->m_FixedTickUpdate.Remove({this, {}});
}

}  // namespace core
