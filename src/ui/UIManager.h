// The game-play scene's HUD controller: the focus switch every feature uses
// while the player watches something, the end-of-mission panels, the panel
// buttons' handlers, and the loading screen of the game-play scene.
#pragma once

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/IHudPanels.h"
#include "core/Manager.h"
#include "platform/engine/SingleInstance.h"
#include "platform/scene/SceneManager.h"

namespace platform {
class Button;
class CanvasGroup;
class RichText;
class Slider;
}  // namespace platform

namespace ui {

class UIManager : public core::TickedByHub<core::Manager<UIManager>>, public core::IHudPanels {
 public:
  static platform::Ref<UIManager> _Instance;
  static platform::Single<UIManager> Instance();

  platform::Ref<platform::Button> AllowBtn;
  platform::Ref<platform::Button> StopBtn;
  // InitFromGameManager comes from the manager protocol.
  platform::Ref<platform::Button> ActionButton;
  platform::Ref<platform::CanvasGroup> ControlsGroup;
  platform::Ref<platform::CanvasGroup> HUDIndicatorGroup;
  platform::Ref<platform::RichText> RewardCoinsTxt;
  platform::Ref<platform::RichText> MissionRewardTxt;
  platform::Ref<platform::GameObject> MissionCompletePanel;
  platform::Ref<platform::GameObject> MissionFailedPanel;
  platform::Ref<platform::GameObject> Loading;
  platform::Ref<platform::Slider> LoadingSlider;
  platform::Ref<platform::RichText> LoadingText;
  std::shared_ptr<platform::SceneLoad> operation;
  platform::Ref<core::GameManager> gameManager;
  bool isFocus = false;
  int DoubleCoins = 0;
  platform::Ref<platform::GameObject> Pausepanel;

  void Init() override;
  void MissionComplete(int Coins);
  void MissionFailed();
  void Focus(bool focus) override;
  void HudFader();
  void Restart();
  void Next();
  void Pause();
  void Resume();
  void Skip();
  void Music();
  void LoadScene(std::string str);
  platform::Routine LoadingScene(std::string scene);
  float BoolFloat(bool Value, float PositiveValue, float NegativeValue);
  bool FloatBool(float value, float PositiveValue, float NegativeValue);

  void TickUpdate() override { HudFader(); }
  // Claims the HUD panels for the switching operations along with its own instance.
  void OnCreated() override;
  void ShowAllowAndStop() override;
  void ShowMissionFailedPanel() override;
  void SetActionSprite(std::string sprite) override;
  platform::Ref<platform::Button> GetActionButton() override { return ActionButton; }
};

}  // namespace ui
