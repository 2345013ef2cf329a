/*
 * Drives one scene load from request to finish as a routine that wakes once a frame. It works on
 * the owner's widgets and load handle through pointers, so those fields must outlive the routine.
 */
#include "ui/LoadingScreen.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"
#include "platform/math/Text.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"

namespace ui {

// A reported 0.45 gives 0.5, and 0.9 or more gives 1.
float LoadingProgress(float reported) { return platform::Clamp01(reported / 0.9f); }

std::string LoadingPercent(float p) { return platform::FormatF0(static_cast<double>(p * 100.0f)) + "%"; }

platform::Routine LoadingScene(LoadingWidgets w, std::string scene, platform::LoadMode mode, LoadingHooks hooks) {
  if (hooks.before) hooks.before(hooks.owner);
  platform::Time::SetScale(1);
  if (platform::GameObject* screen = w.Loading->Get()) screen->SetActive(true);
  *w.operation = platform::Engine::Current().Scenes().LoadAsync(scene, mode);
  for (;;) {
    // The handle is read again each frame, and the local copy keeps that load alive during the
    // pass.
    const std::shared_ptr<platform::SceneLoad> op = *w.operation;
    // Tested before the widgets are touched, so a finished load gets no last progress update.
    if (op->isDone) {
      if (hooks.after) hooks.after(hooks.owner, scene);
      co_return;
    }
    const float p = LoadingProgress(op->progress);
    if (platform::Slider* bar = w.LoadingSlider->Get()) bar->SetValue(p);
    if (platform::RichText* label = w.LoadingText->Get()) label->SetText(LoadingPercent(p));
    co_await platform::NextFrame{};
  }
}

}  // namespace ui
