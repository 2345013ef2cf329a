/*
 * Shows one level card at a time and starts the chosen mission. OnFirstFrame sets which buttons
 * can be pressed from the stored unlock level; Right and Left then move the shared index i and
 * swap the cards and indicators around it. Levels stores the choice for the next scene before it
 * starts loading, while Back and Play load a scene by name. All the loads go through
 * ui::LoadingScene.
 */
#include "ui/Level_Selector.h"

#include "ads/AdHooks.h"
#include "data/PrefKeys.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "ui/LoadingScreen.h"
#include "ui/Sound_Manager.h"

namespace ui {

namespace {

// Entry `k` of a list, or null when the list is shorter or the entry empty:
// a configured action can call Right or Left past the ends, and the
// indicator lists may be shorter than the cards.
template <class T>
T* Entry(const std::vector<platform::Ref<T>>& list, std::int32_t k) {
  if (k < 0 || static_cast<std::size_t>(k) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(k)].Get();
}

void Show(platform::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

platform::GameObject* CardOf(const std::vector<platform::Ref<platform::Button>>& cards, std::int32_t k) {
  platform::Button* b = Entry(cards, k);
  return b ? &b->Owner() : nullptr;
}

// A locked card shows its child "Lock" (a padlock over the card), an open one hides it.
void ShowLock(platform::Button& card) {
  // The padlock is the reverse of interactable, so this has to run after that flag is set. A card
  // without a "Lock" child is left alone.
  if (platform::Transform* lock = card.Node().Find("Lock")) lock->Owner().SetActive(!card.interactable);
}

void SetInteractable(const platform::Ref<platform::Button>& button, bool on) {
  if (platform::Button* b = button.Get()) b->SetInteractable(on);
}

}  // namespace

void Level_Selector::OnFirstFrame() {
  // Everything is locked first, so cards above the unlock level stay closed.
  for (const auto& button : Level)
    if (platform::Button* b = button.Get()) b->SetInteractable(false);
  const int u = data::UnlockLevel.Get();
  // An unlock level of 2 opens cards 0, 1 and 2. A negative one opens none, and one past the list
  // stops at its last card.
  for (int k = 0; k <= u && static_cast<std::size_t>(k) < Level.size(); ++k)
    if (platform::Button* b = Entry(Level, k)) b->SetInteractable(true);
  for (const auto& button : Level)
    if (platform::Button* b = button.Get()) ShowLock(*b);
  ads::LogScreen("Level Selection");
}

void Level_Selector::Levels(int mission) {
  Music();
  data::Activity.Set(mission);
  // EnvironmentSceneLoadManager::Init reads this index to pick the scene, so it is stored before
  // the load starts.
  if (mission == 1 || mission == 9) data::EnironmentIndex.Set(1);
  StartRoutine(LoadingScene("Game Play"));
  ads::OfferAds();
}

void Level_Selector::Right() {
  Music();
  i = i + 1;
  // The size is made signed before the subtraction, so an empty list gives -1 instead of wrapping
  // round. With 5 cards, last is 4.
  const auto last = static_cast<std::int32_t>(Level.size()) - 1;
  if (i == last) {
    SetInteractable(rightBtn, false);
  } else {
    SetInteractable(rightBtn, true);
    SetInteractable(leftBtn, true);
  }
  if (i <= last) {
    Show(CardOf(Level, i), true);
    // Entry returns null for an index outside the list and Show ignores null, so the neighbour
    // needs no check here.
    Show(CardOf(Level, i - 1), false);
    Show(Entry(whiteImages, i), true);
    platform::Log("j" + std::to_string(i));
    Show(Entry(whiteImages, i - 1), false);
    Show(Entry(blackImages, i - 1), true);
  }
}

void Level_Selector::Left() {
  Music();
  i = i - 1;
  if (i == 0) {
    SetInteractable(leftBtn, false);
  } else {
    SetInteractable(rightBtn, true);
    SetInteractable(leftBtn, true);
  }
  if (i <= static_cast<std::int32_t>(Level.size()) - 1) {
    Show(CardOf(Level, i), true);
    Show(CardOf(Level, i + 1), false);
    Show(Entry(whiteImages, i), true);
    Show(Entry(whiteImages, i + 1), false);
  }
}

void Level_Selector::Back(std::string str) {
  StartRoutine(LoadingScene(std::move(str)));
  Music();
}

void Level_Selector::Play(std::string str) {
  StartRoutine(LoadingScene(std::move(str)));
  Music();
}

void Level_Selector::Music() { PlayClick(); }

platform::Routine Level_Selector::LoadingScene(std::string scene) {
  return ui::LoadingScene({&Loading, &LoadingSlider, &LoadingText, &operation}, std::move(scene),
                          platform::LoadMode::Single);
}

}  // namespace ui
