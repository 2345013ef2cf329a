// Loads the game-play scene's environment beside it at start-up, chosen by
// the stored environment index, holding the player's body still meanwhile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Manager.h"
#include "platform/engine/SingleInstance.h"
#include "platform/scene/SceneManager.h"

namespace platform {
class Rigidbody;
class Slider;
class RichText;
}  // namespace platform

namespace ui {

class UIManager;

class EnvironmentSceneLoadManager : public core::Manager<EnvironmentSceneLoadManager> {
 public:
  static platform::Ref<EnvironmentSceneLoadManager> _Instance;
  static platform::Single<EnvironmentSceneLoadManager> Instance();

  std::vector<std::string> sceneName;
  platform::Ref<UIManager> m_UIManager;
  std::shared_ptr<platform::SceneLoad> operation;
  platform::Ref<platform::Rigidbody> m_Rigidbody;
  platform::Ref<platform::GameObject> Loading;
  platform::Ref<platform::Slider> LoadingSlider;
  platform::Ref<platform::RichText> LoadingText;

  void Init() override;
  void LoadScene(std::string str);
  platform::Routine LoadingScene(std::string scene);
};

}  // namespace ui
