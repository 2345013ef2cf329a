#include "missions/TheifCar_Handler.h"

#include "missions/ActivityManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "ui/UIManager.h"

namespace missions {

namespace {
// The scene object of the body that hit: the body's own object when the
// collider sits on a child of it.
const platform::GameObject* Hitter(const platform::Collision& c) {
  if (c.rigidbody) return &c.rigidbody->Owner();
  return c.gameObject;
}
// Whether a health is used up: at or below 0, or within a thousandth of a hit
// of it, which is what float subtraction leaves of a health of 1 after five
// hits of 0.2 (3e-8). The bar shows such a rest as empty, and the car must
// not need one more hit than the designer counted.
bool UsedUp(float health, float amount) {
  const float rest = amount > 0 ? amount * 1e-3f : 0.0f;
  return !(health > rest);
}
}  // namespace

void TheifCar_Handler::OnCollisionEntered(const platform::Collision& collision) {
  const platform::GameObject* other = Hitter(collision);
  if (!other || !other->CompareTag(kRammerTag)) return;
  TakeDamage();
  if (platform::ParticleSystem* hit = Partical.Get()) hit->Play();
}

void TheifCar_Handler::TakeDamage() {
  EnemyHealth -= Amount;
  if (platform::Image* bar = EnemySlider.Get()) bar->SetFillAmount(EnemyHealth);
  if (!UsedUp(EnemyHealth, Amount)) return;
  // A wreck rammed again loses more health on its bar, but it broke down
  // once: finishing it again would complete the mission once per extra ram.
  if (brokenDown_) return;
  brokenDown_ = true;
  Engine->SetActive(false);
  for (const auto& effect : Particals)
    if (platform::GameObject* e = effect.Get()) e->SetActive(true);
  StartRoutine(StopAfterWreck());
  StartRoutine(CompleteAfterWreck());
}

platform::Routine TheifCar_Handler::StopAfterWreck() {
  co_await platform::Seconds{2};
  for (const auto& anim : Anims)
    if (platform::Animator* a = anim.Get()) a->SetEnabled(false);
  // It no longer rides on whatever carried it.
  Node().SetParent(nullptr, true);
}

platform::Routine TheifCar_Handler::CompleteAfterWreck() {
  co_await platform::Seconds{4};
  ui::UIManager::Instance()->MissionCompletePanel->SetActive(true);
  ActivityManager::Instance()->CurrentActivityComplete();
}

TheifCar_Handler* ThiefCarInPlay() { return platform::FindFirstActive<TheifCar_Handler>(); }

}  // namespace missions
