// The thief car of a chase: every ram by the player's car costs it health,
// shown on the HUD's health bar; when the health is used up the car breaks
// down (engine off, wreck effects on) and the mission completes.
#pragma once

#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {
class Animator;
class Image;
class ParticleSystem;
}  // namespace platform

namespace missions {

class TheifCar_Handler : public platform::Behaviour {
 public:
  // The tag of the bodies whose hits count.
  static constexpr const char* kRammerTag = "Player Car";

  platform::Ref<platform::Image> EnemySlider;
  float EnemyHealth = 0;
  float Amount = 0;
  std::vector<platform::Ref<platform::GameObject>> Particals;
  platform::Ref<platform::GameObject> Engine;
  platform::Ref<platform::ParticleSystem> Partical;
  std::vector<platform::Ref<platform::Animator>> Anims;

  void OnCollisionEntered(const platform::Collision& collision) override;
  void TakeDamage();

  // What the player sees of it: the health the bar shows and whether it broke down.
  float Health() const { return EnemyHealth; }
  bool BrokenDown() const { return brokenDown_; }

 private:
  platform::Routine StopAfterWreck();
  platform::Routine CompleteAfterWreck();
  bool brokenDown_ = false;
};

// The first active thief car of the loaded scenes, or null.
TheifCar_Handler* ThiefCarInPlay();

}  // namespace missions
