/*
 * Hands named axes and button presses to the engine's input as one of its sources. Calls between
 * polls only store values by index; Poll passes them on, keeps the axes and empties the presses.
 * Until Attach has found an engine, SetAxis and Press do nothing.
 */
#include "BotInput.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace app {

void BotInput::Attach() {
  if (!platform::Engine::HasCurrent()) return;
  platform::Engine& engine = platform::Engine::Current();
  // Already registered with this engine, so calling Attach every frame adds the source once.
  if (engine_ == &engine) return;
  input_ = &engine.GetService<platform::Input>();
  engine_ = &engine;
  input_->AddSource(*this);
}

BotInput::~BotInput() {
  // input_ belongs to engine_, so it is touched only while that engine is still the current one.
  if (input_ && platform::Engine::HasCurrent() && &platform::Engine::Current() == engine_) input_->RemoveSource(*this);
}

void BotInput::SetAxis(std::string_view name, float value) {
  if (!input_) return;
  const int index = input_->AxisIndex(name);
  if (index < 0) return;
  for (int i = 0; i < axisCount_; ++i)
    if (axes_[static_cast<std::size_t>(i)].index == index) {
      axes_[static_cast<std::size_t>(i)].value = value;
      return;
    }
  // A ninth distinct axis is dropped.
  if (axisCount_ < static_cast<int>(axes_.size())) axes_[static_cast<std::size_t>(axisCount_++)] = {index, value};
}

void BotInput::Press(std::string_view name) {
  if (!input_) return;
  const int index = input_->ButtonIndex(name);
  if (index >= 0 && pressCount_ < static_cast<int>(presses_.size())) presses_[static_cast<std::size_t>(pressCount_++)] = index;
}

void BotInput::Release() {
  for (int i = 0; i < axisCount_; ++i) axes_[static_cast<std::size_t>(i)].value = 0;
}

void BotInput::Poll(platform::InputFeed& feed) {
  for (int i = 0; i < axisCount_; ++i) feed.SetAxis(axes_[static_cast<std::size_t>(i)].index, axes_[static_cast<std::size_t>(i)].value);
  for (int i = 0; i < pressCount_; ++i) feed.HoldButton(presses_[static_cast<std::size_t>(i)]);
  pressCount_ = 0;
}

}  // namespace app
