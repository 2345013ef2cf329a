/*
 * Drives the front-end screens and mission panels by touching their buttons and leaves the
 * missions themselves to the bot. Each Step takes one of three ways: an ad or front-end screen is
 * up and the bot idles; a mission panel is open, is given a second and then one press; or neither
 * holds and the bot steps. Screens and panels are recognised by object id, so a new one restarts
 * its own timer.
 */
#include "Autoplay.h"

#include <string_view>

#include "platform/ads/AdProvider.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "ui/Level_Selector.h"
#include "ui/Main_Menu.h"
#include "ui/UIManager.h"

namespace app {

namespace {
// The first button with exactly this name wins; failing that, the first one found is used. Null
// only when the panel has no buttons.
platform::Button* FindButton(platform::GameObject& panel, std::string_view wanted) {
  std::vector<platform::Button*> buttons;
  panel.GetComponentsInChildren<platform::Button>(buttons);
  for (platform::Button* b : buttons)
    if (b->Owner().Name() == wanted) return b;
  return buttons.empty() ? nullptr : buttons.front();
}

bool Showing(const platform::Ref<platform::GameObject>& screen) {
  platform::GameObject* g = screen.Get();
  return g && g->ActiveInHierarchy();
}

// The highest card whose button can be pressed, or -1.
int HighestOpenCard(const ui::Level_Selector& selector) {
  // The signed count lets an empty list start at -1 and skip the loop.
  for (int k = static_cast<int>(selector.Level.size()) - 1; k >= 0; --k) {
    platform::Button* b = selector.Level[static_cast<std::size_t>(k)].Get();
    if (b && b->interactable) return k;
  }
  return -1;
}

// A person looks at a screen for a second before the first press, and takes
// a quarter of a second between presses.
constexpr double kLookSeconds = 1.0;
constexpr double kPressGap = 0.25;
}  // namespace

void Autoplayer::Press(platform::GameObject& button) {
  ++presses_;
  lastPress_ = platform::Time::UnscaledNow();
  platform::Log("Autoplay presses " + button.Name());
  platform::Engine::Current().GetService<platform::UiInput>().Touch(button);
}

bool Autoplayer::StepFrontEnd(double now) {
  ui::Main_Menu* menu = platform::FindFirstActive<ui::Main_Menu>();
  // The menu wins when both are active, so at most one of the two pointers is set from here on.
  ui::Level_Selector* selector = menu ? nullptr : platform::FindFirstActive<ui::Level_Selector>();
  platform::Behaviour* screen = menu ? static_cast<platform::Behaviour*>(menu) : selector;
  if (!screen) {
    // Forgotten, so the same screen coming back later gets its full look again.
    screen_ = {};
    return false;
  }
  if (screen->Id() != screen_) {
    screen_ = screen->Id();
    screenSince_ = now;
  }
  // Nothing more to do once a load has begun, or before the screen has been seen.
  if ((menu && Showing(menu->Loading)) || (selector && Showing(selector->Loading))) return true;
  if (now - screenSince_ < kLookSeconds || now - lastPress_ < kPressGap) return true;
  if (menu) {
    if (platform::Button* play = FindButton(menu->Owner(), "Play")) Press(play->Owner());
    return true;
  }
  const int target = HighestOpenCard(*selector);
  // Still true: the screen is up, so the bot must stay idle until a card opens.
  if (target < 0) return true;
  // One press per call, at least kPressGap apart; the card is pressed only when neither arrow is
  // due.
  if (selector->i < target) {
    if (platform::Button* right = selector->rightBtn.Get()) Press(right->Owner());
  } else if (selector->i > target) {
    if (platform::Button* left = selector->leftBtn.Get()) Press(left->Owner());
  } else if (platform::Button* card = selector->Level[static_cast<std::size_t>(target)].Get()) {
    Press(card->Owner());
  }
  return true;
}

void Autoplayer::SkipCutscenes(bool skip) {
  // Repeated calls must not add the ability twice.
  if (skip && !skipping_) bot_.Add(SkipCutsceneAbility());
  skipping_ = skipping_ || skip;
}

void Autoplayer::Step() {
  // A person waits for a full-screen ad to close (it closes itself) before pressing on.
  if (platform::FullScreenAdShowing() || StepFrontEnd(platform::Time::UnscaledNow())) {
    bot_.Idle();
    return;
  }
  ui::UIManager* manager = ui::UIManager::Instance().Get();
  platform::GameObject* open = nullptr;
  std::string_view wanted;
  if (manager) {
    if (platform::GameObject* p = manager->MissionCompletePanel.Get(); p && p->ActiveInHierarchy()) {
      open = p;
      wanted = "Next";
    } else if (platform::GameObject* f = manager->MissionFailedPanel.Get(); f && f->ActiveInHierarchy()) {
      open = f;
      wanted = "Restart";
    }
  }
  const double now = platform::Time::UnscaledNow();
  if (!open) {
    // A panel that closes and opens again gets a new wait and a new press.
    panel_ = {};
    pressed_ = false;
    bot_.Step(now);
    return;
  }
  bot_.Idle();
  if (open->Id() != panel_) {
    panel_ = open->Id();
    shownSince_ = now;
    pressed_ = false;
    return;
  }
  if (pressed_ || now - shownSince_ < 1.0) return;
  platform::Button* button = FindButton(*open, wanted);
  // pressed_ is still false here, so the next call searches again.
  if (!button) return;
  pressed_ = true;
  Press(button->Owner());
}

}  // namespace app
