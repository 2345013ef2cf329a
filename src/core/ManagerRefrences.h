// What scene event lists bind to for switching and placing the player and the
// vehicles: every operation looks the hub (or the HUD manager) up anew, so an
// event list needs no reference to either.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace core {

class ManagerRefrences : public platform::Behaviour {
 public:
  void SetPlayerPositionAndRotation(platform::Transform* Dummy);
  void SetPlayerCarPositionAndRotation(platform::Transform* Dummy);
  void SetPlayerVanPositionAndRotation(platform::Transform* Dummy);
  void Player_Status(bool Check);
  void player_Com(bool Check);
  void Switch(bool Check);
  void Camera_Switch(bool Check);
  void playerCar_Status(bool Check);
  void playerVan_Status(bool Check);
  void SceneLoader(std::string scene);
  void SceneLoaderOne(std::string scene);
  void Btn_Check();
  void Activity_Failed();
  void CarSiwtcher(bool Check);
  void Hud(bool Check);
  void Brief(std::string BriefTxt);
  void Sprite_changer(std::string spr);
};

// Holds the player objects and rig descriptions for other tools; nothing reads them in play.
class Player_Refrences : public platform::Behaviour {
 public:
  static platform::Ref<Player_Refrences> Instance;
  std::vector<platform::Ref<platform::GameObject>> Players;
  std::vector<std::string> Avatars;
  void OnFirstFrame() override { Instance = this; }
};

}  // namespace core
