#include "ui/register_types.h"

#include "platform/content/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "ui/EnvironmentSceneLoadManager.h"
#include "ui/Scene_Index.h"
#include "ui/UIManager.h"

namespace ui {

void register_types(platform::Registry& registry) {
  registry.Record<Scenes>("Scenes").Field("Scenename", &Scenes::Scenename);
  registry.Component<Scene_Index>("Scene_Index");
  registry.Component<UIManager>("UIManager")
      .Field("AllowBtn", &UIManager::AllowBtn)
      .Field("StopBtn", &UIManager::StopBtn)
      .Field("InitFromGameManager", &UIManager::InitFromGameManager)
      .Field("ActionButton", &UIManager::ActionButton)
      .Field("ControlsGroup", &UIManager::ControlsGroup)
      .Field("HUDIndicatorGroup", &UIManager::HUDIndicatorGroup)
      .Field("RewardCoinsTxt", &UIManager::RewardCoinsTxt)
      .Field("MissionRewardTxt", &UIManager::MissionRewardTxt)
      .Field("MissionCompletePanel", &UIManager::MissionCompletePanel)
      .Field("MissionFailedPanel", &UIManager::MissionFailedPanel)
      .Field("Loading", &UIManager::Loading)
      .Field("LoadingSlider", &UIManager::LoadingSlider)
      .Field("LoadingText", &UIManager::LoadingText)
      .Field("DoubleCoins", &UIManager::DoubleCoins)
      .Field("Pausepanel", &UIManager::Pausepanel)
      .Op("MissionComplete", &UIManager::MissionComplete)
      .Op("MissionFailed", &UIManager::MissionFailed)
      .Op("Focus", &UIManager::Focus)
      .Op("Restart", &UIManager::Restart)
      .Op("Next", &UIManager::Next)
      .Op("Pause", &UIManager::Pause)
      .Op("Resume", &UIManager::Resume)
      .Op("Skip", &UIManager::Skip)
      .Op("Music", &UIManager::Music)
      .Op("LoadScene", &UIManager::LoadScene);
  registry.Component<EnvironmentSceneLoadManager>("EnvironmentSceneLoadManager")
      .Field("InitFromGameManager", &EnvironmentSceneLoadManager::InitFromGameManager)
      .Field("sceneName", &EnvironmentSceneLoadManager::sceneName)
      .Op("LoadScene", &EnvironmentSceneLoadManager::LoadScene);
}

}  // namespace ui
