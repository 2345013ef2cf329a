// The main menu: play, rate, more games and the privacy policy.
#pragma once

#include <memory>
#include <string>

#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

namespace platform {
class GameObject;
class Slider;
class RichText;
}  // namespace platform

namespace ui {

class Main_Menu : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> Loading;
  std::shared_ptr<platform::SceneLoad> operation;
  platform::Ref<platform::Slider> LoadingSlider;
  platform::Ref<platform::RichText> LoadingText;

  void OnFirstFrame() override;
  void Play(std::string str);
  void RateUs();
  void More_Games();
  // Opens the "PrivacyPolicyUrl" setting; plays no click.
  void Privacy_Policy();
  // Leaves the game (desktop), after the click.
  void Quit();
  void Music();
  platform::Routine LoadingScene(std::string scene);
};

}  // namespace ui
