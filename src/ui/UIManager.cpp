/*
 * Drives the game-play HUD from one flag: Focus stores isFocus and switches the player's controls
 * the opposite way, and HudFader, called on each tick, moves both canvas groups towards the
 * matching alpha. The mission results show their panel and then take the focus, so the HUD fades
 * out behind them. The button handlers work beside this: Pause and Resume change the time scale,
 * Next picks the next activity, and LoadScene starts the loading routine.
 */
#include "ui/UIManager.h"

#include "ads/AdHooks.h"
#include "data/PrefKeys.h"
#include "core/IMissionFlow.h"
#include "platform/engine/Clock.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/SpriteRenderer.h"
#include "ui/LoadingScreen.h"
#include "ui/Sound_Manager.h"

namespace ui {

platform::Ref<UIManager> UIManager::_Instance;

platform::Single<UIManager> UIManager::Instance() { return platform::SearchInstance(_Instance); }

void UIManager::OnCreated() {
  StartupCreated();
  platform::ClaimInstance(core::IHudPanels::_Instance, *this, *this);
}

void UIManager::ShowAllowAndStop() {
  AllowBtn->Owner().SetActive(true);
  StopBtn->Owner().SetActive(true);
}

void UIManager::ShowMissionFailedPanel() { MissionFailedPanel->SetActive(true); }

// Only the branch that runs moves the string, so the error message still has the full sprite name.
void UIManager::SetActionSprite(std::string sprite) {
  platform::GameObject& button = ActionButton->Owner();
  // A button in the world shows a sprite renderer, one on a canvas an image.
  if (auto* renderer = button.GetComponent<platform::SpriteRenderer>()) renderer->SetSprite(std::move(sprite));
  else if (auto* image = button.GetComponent<platform::Image>()) image->SetSprite(std::move(sprite));
  else
    platform::LogError("Sprite_changer: the action button " + button.Name() +
                       " has no image or sprite renderer to show " + sprite);
}

void UIManager::Init() {
  gameManager = core::GameManager::Instance();
  // The touch controls start invisible and fade in, since nothing has the focus yet.
  ControlsGroup->SetAlpha(0);
  ActionButton->Owner().SetActive(false);
}

void UIManager::MissionComplete(int Coins) {
  MissionCompletePanel->SetActive(true);
  MissionRewardTxt->SetText("X" + std::to_string(Coins));
  PlayComplete();
  Focus(true);
}

void UIManager::MissionFailed() {
  MissionFailedPanel->SetActive(true);
  PlayFailed();
  Focus(true);
}

void UIManager::Focus(bool focus) {
  isFocus = focus;
  core::GameManager::Instance()->SetControlls(!focus);
}

void UIManager::HudFader() {
  const float target = isFocus ? 0.0f : 1.0f;
  // The step is the frame time itself, so alpha changes by 1 per second: a 0.02 s frame takes it
  // from 1 to 0.98, and a full fade lasts a second.
  const float step = platform::Time::Delta();
  if (platform::CanvasGroup* g = ControlsGroup.Get()) g->SetAlpha(platform::MoveTowards(g->alpha, target, step));
  if (platform::CanvasGroup* g = HUDIndicatorGroup.Get()) g->SetAlpha(platform::MoveTowards(g->alpha, target, step));
}

// The restart button reloads the game-play scene through its own LoadScene call.
void UIManager::Restart() {}

void UIManager::Next() {
  int activity = data::Activity.Get() + 1;
  data::Activity.Set(activity);
  // Activities run up to 9: a stored 9 becomes 10 here, and the drawn number replaces it. A stored
  // 8 becomes 9 and takes the branch with environment 1.
  if (activity > 9) {
    data::EnironmentIndex.Set(0);
    activity = platform::RandomRange(1, 8);
    data::Activity.Set(activity);
  } else if (activity == 1 || activity == 9) {
    data::EnironmentIndex.Set(1);
  } else {
    data::EnironmentIndex.Set(0);
  }
  ads::OfferInterstitial();
}

void UIManager::Pause() {
  Pausepanel->SetActive(true);
  // The panel is made active first; the tween is optional, and a panel without one just appears.
  if (auto* tweens = Pausepanel->GetComponent<platform::TweenAnimation>()) tweens->Restart("p");
  platform::Time::SetScale(0);
  Music();
  ads::OfferAd();
  ads::LogScreen("Pause");
}

void UIManager::Resume() {
  platform::Time::SetScale(1);
  Pausepanel->SetActive(false);
  Music();
}

void UIManager::Skip() {
  MissionCompletePanel->SetActive(true);
  core::IMissionFlow::Instance()->CurrentActivityComplete();
  Music();
}

void UIManager::Music() { PlayClick(); }

void UIManager::LoadScene(std::string str) {
  StartRoutine(LoadingScene(std::move(str)));
  ads::OfferAd();
}

platform::Routine UIManager::LoadingScene(std::string scene) {
  // The routine gets the addresses of this object's members, so the object has to outlive the
  // routine's use of them.
  return ui::LoadingScene({&Loading, &LoadingSlider, &LoadingText, &operation}, std::move(scene),
                          platform::LoadMode::Single);
}

float UIManager::BoolFloat(bool Value, float PositiveValue, float NegativeValue) {
  return Value ? PositiveValue : NegativeValue;
}

// Only the positive value counts: with a positive value of 1, both 0 and 0.5 give false.
bool UIManager::FloatBool(float value, float PositiveValue, float /*NegativeValue*/) {
  return platform::Approximately(value, PositiveValue);
}

}  // namespace ui
