#include "Autoplay.h"

#include <string_view>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "ui/UIManager.h"

namespace app {

namespace {
platform::Button* FindButton(platform::GameObject& panel, std::string_view wanted) {
  std::vector<platform::Button*> buttons;
  panel.GetComponentsInChildren<platform::Button>(buttons);
  for (platform::Button* b : buttons)
    if (b->Owner().Name() == wanted) return b;
  return buttons.empty() ? nullptr : buttons.front();
}
}  // namespace

void Autoplayer::Step() {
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
    panel_ = {};
    pressed_ = false;
    return;
  }
  if (open->Id() != panel_) {
    panel_ = open->Id();
    shownSince_ = now;
    pressed_ = false;
    return;
  }
  if (pressed_ || now - shownSince_ < 1.0) return;
  platform::Button* button = FindButton(*open, wanted);
  if (!button) return;
  pressed_ = true;
  ++presses_;
  platform::Log("Autoplay presses " + button->Owner().Name());
  platform::Engine::Current().GetService<platform::UiInput>().Touch(button->Owner());
}

}  // namespace app
