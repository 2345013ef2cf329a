/*
 * Binds the module's C++ types to text names in the registry it is given, which is what lets data
 * name a component, set its fields and call its operations. One function does it all: each Record,
 * Component or Enum call opens an entry, and the Field and Op calls chained to it add members to
 * that entry. The names are plain strings beside member pointers, so renaming a member in C++
 * leaves its registered name as it was, while changing a string breaks data that uses it.
 */
#include "ui/register_types.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/content/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/EnvironmentSceneLoadManager.h"
#include "ui/Level_Selector.h"
#include "ui/Main_Menu.h"
#include "ui/Scene_Index.h"
#include "ui/SettingsScreen.h"
#include "ui/Sound_Manager.h"
#include "ui/Splash.h"
#include "ui/UIManager.h"

namespace ui {

void register_types(platform::Registry& registry) {
  // Scenes is a record, a plain group of fields without operations; Scene_Index, below, is a
  // component registered by name alone.
  registry.Record<Scenes>("Scenes").Field("Scenename", &Scenes::Scenename);
  registry.Component<Scene_Index>("Scene_Index");
  // State that the code fills in itself is left out: gameManager is set by Init, isFocus by Focus,
  // and operation belongs to the loading routine. HudFader, BoolFloat and FloatBool are not
  // registered as operations either. Operations may take an argument, as MissionComplete takes an
  // int and LoadScene a string.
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
  // The name LoadScene also stands under UIManager; each entry keeps its own names, bound to its
  // own class.
  registry.Component<EnvironmentSceneLoadManager>("EnvironmentSceneLoadManager")
      .Field("InitFromGameManager", &EnvironmentSceneLoadManager::InitFromGameManager)
      .Field("sceneName", &EnvironmentSceneLoadManager::sceneName)
      .Op("LoadScene", &EnvironmentSceneLoadManager::LoadScene);
  // Splash needs no fields or operations: its wait and its scene names are written in its code.
  registry.Component<Splash>("Splash");
  registry.Component<Main_Menu>("Main_Menu")
      .Field("Loading", &Main_Menu::Loading)
      .Field("LoadingSlider", &Main_Menu::LoadingSlider)
      .Field("LoadingText", &Main_Menu::LoadingText)
      .Op("Play", &Main_Menu::Play)
      .Op("RateUs", &Main_Menu::RateUs)
      .Op("More_Games", &Main_Menu::More_Games)
      .Op("Privacy_Policy", &Main_Menu::Privacy_Policy)
      .Op("Quit", &Main_Menu::Quit)
      .Op("Music", &Main_Menu::Music);
  registry.Component<Level_Selector>("Level_Selector")
      .Field("Loading", &Level_Selector::Loading)
      .Field("Level", &Level_Selector::Level)
      .Field("whiteImages", &Level_Selector::whiteImages)
      .Field("blackImages", &Level_Selector::blackImages)
      .Field("LoadingSlider", &Level_Selector::LoadingSlider)
      .Field("LoadingText", &Level_Selector::LoadingText)
      .Field("rightBtn", &Level_Selector::rightBtn)
      .Field("leftBtn", &Level_Selector::leftBtn)
      .Op("Levels", &Level_Selector::Levels)
      .Op("Right", &Level_Selector::Right)
      .Op("Left", &Level_Selector::Left)
      .Op("Back", &Level_Selector::Back)
      .Op("Play", &Level_Selector::Play)
      .Op("Music", &Level_Selector::Music);
  // An enumerator can be named in data only if it is listed here with its text.
  registry.Enum<BindingDevice>("BindingDevice",
                                {{"Keyboard", BindingDevice::Keyboard}, {"Controller", BindingDevice::Controller}});
  registry.Record<SettingsBinding>("SettingsBinding")
      .Field("input", &SettingsBinding::input)
      .Field("device", &SettingsBinding::device)
      .Field("button", &SettingsBinding::button)
      .Field("label", &SettingsBinding::label);
  // Five settings come in pairs, a field and a second one ending in Value, such as hudScale and
  // hudScaleValue.
  registry.Component<SettingsScreen>("SettingsScreen")
      .Field("masterVolume", &SettingsScreen::masterVolume)
      .Field("musicVolume", &SettingsScreen::musicVolume)
      .Field("effectsVolume", &SettingsScreen::effectsVolume)
      .Field("lookSensitivity", &SettingsScreen::lookSensitivity)
      .Field("hudScale", &SettingsScreen::hudScale)
      .Field("masterVolumeValue", &SettingsScreen::masterVolumeValue)
      .Field("musicVolumeValue", &SettingsScreen::musicVolumeValue)
      .Field("effectsVolumeValue", &SettingsScreen::effectsVolumeValue)
      .Field("lookSensitivityValue", &SettingsScreen::lookSensitivityValue)
      .Field("hudScaleValue", &SettingsScreen::hudScaleValue)
      .Field("invertY", &SettingsScreen::invertY)
      .Field("fullscreen", &SettingsScreen::fullscreen)
      .Field("vsync", &SettingsScreen::vsync)
      .Field("showAds", &SettingsScreen::showAds)
      .Field("bindings", &SettingsScreen::bindings)
      .Field("hint", &SettingsScreen::hint)
      .Op("Rebind", &SettingsScreen::Rebind)
      .Op("ResetToDefaults", &SettingsScreen::ResetToDefaults)
      .Op("Close", &SettingsScreen::Close);
  // Case matters here: OnComplete is a field and onComplete an operation, and likewise for
  // OnFailed and onFailed.
  registry.Component<Sound_Manager>("Sound_Manager")
      .Field("Onclick", &Sound_Manager::Onclick)
      .Field("OnComplete", &Sound_Manager::OnComplete)
      .Field("OnFailed", &Sound_Manager::OnFailed)
      .Op("onbtnClick", &Sound_Manager::onbtnClick)
      .Op("onComplete", &Sound_Manager::onComplete)
      .Op("onFailed", &Sound_Manager::onFailed);
}

}  // namespace ui
