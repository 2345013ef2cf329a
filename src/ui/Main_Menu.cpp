/*
 * Ties the main menu's actions to scene loading, the ad hooks and the platform's link and quit
 * calls. Play starts a routine that replaces the current scene and reports progress on this
 * component's own widgets.
 */
#include "ui/Main_Menu.h"

#include "ads/AdHooks.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenUrl.h"
#include "ui/LoadingScreen.h"
#include "ui/Sound_Manager.h"

namespace ui {

void Main_Menu::OnFirstFrame() { ads::LogScreen("Main Menu"); }

void Main_Menu::Play(std::string str) {
  StartRoutine(LoadingScene(std::move(str)));
  Music();
}

void Main_Menu::RateUs() {
  Music();
  ads::ShowRating();
}

void Main_Menu::More_Games() {
  Music();
  ads::MoreGames();
}

void Main_Menu::Privacy_Policy() {
  platform::OpenURL(platform::Engine::Current().GetSettings().Value("PrivacyPolicyUrl"), "PrivacyPolicyUrl");
}

void Main_Menu::Quit() {
  Music();
  platform::RequestQuit();
}

void Main_Menu::Music() { PlayClick(); }

platform::Routine Main_Menu::LoadingScene(std::string scene) {
  // The routine gets pointers to these fields, not copies, so they must stay valid while it runs.
  return ui::LoadingScene({&Loading, &LoadingSlider, &LoadingText, &operation}, std::move(scene),
                          platform::LoadMode::Single);
}

}  // namespace ui
