// The hub of the game-play scene: the one per-frame and per-physics-step
// dispatcher, the start-up sequencer of the managers, and the holder of the
// player, vehicle, control and camera references.
#pragma once

#include "core/IPlayerControl.h"
#include "core/UpdateOptimizer.h"
#include "platform/engine/SingleInstance.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"

namespace platform {
class Animator;
class Button;
class Text;
class HudMarkerSystem;
class Transform;
}  // namespace platform

namespace core {

class GameManager : public platform::Behaviour {
 public:
  // The live hub; when empty, the first active hub of the loaded scenes.
  static platform::Single<GameManager> Instance();
  static platform::Ref<GameManager> _Instance;

  m_InitAll m_InitAllBehavior;
  core::TickUpdate m_TickUpdate;
  core::FixedTickUpdate m_FixedTickUpdate;

  platform::Ref<platform::Animator> Player;
  platform::Ref<platform::GameObject> player;
  platform::Ref<platform::GameObject> PlayerCar;
  platform::Ref<platform::GameObject> PlayerVan;
  platform::Ref<platform::GameObject> Player_Controls;
  platform::Ref<platform::GameObject> PlayerCar_Controls;
  platform::Ref<platform::GameObject> PlayerCam;
  platform::Ref<platform::GameObject> CarCam;
  platform::Ref<platform::GameObject> Mission_Panel;
  platform::Ref<platform::Button> Info;
  platform::Ref<platform::Text> txt;
  platform::Ref<platform::Text> Txt;
  platform::Ref<platform::HudMarkerSystem> Hud;
  // The player's input component, found on the player's animator object.
  platform::Single<IPlayerControl> Controller;

  // Frame-rate target, HUD marker system, player input, then the init-all list once.
  void InitAllBehavior();

  // On foot (true) or in the car (false); leaving objects go inactive first.
  void Switch(bool Check);
  // HUD on the vehicle camera, following the car (true) or the van (false).
  void Hud_Switch(bool Check);
  void SetPlayerPosition(platform::Transform* t);
  void SetPlayerCarPosition(platform::Transform* t);
  void SetPlayerVanPosition(platform::Transform* t);
  void SetControlls(bool value);
  void TimeScale(float time);
  // Shows the brief panel for 5 s.
  void InfoFunc();
  // Plain log line, then an analytics screen hit (through ads/AdHooks.h).
  void GoogleAnalytic(std::string str);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  platform::Routine HideBriefLater();
  void SetHudTarget(platform::GameObject* cameraRig, platform::Transform* node);
  bool initAllRan_ = false;
};

}  // namespace core
