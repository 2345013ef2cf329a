// The scripted player's hands: an input source that moves the same named
// axes and presses the same buttons a person's keyboard, controller or touch
// controls do. A press holds its button for exactly one poll, so the game sees
// it go down once.
#pragma once

#include <array>
#include <string_view>

#include "platform/input/InputSource.h"

namespace platform {
class Input;
}

namespace app {

class BotInput final : public platform::InputSource {
 public:
  // Registers with the running engine's input (and leaves it when destroyed).
  void Attach();
  ~BotInput() override;

  // Held until changed.
  void SetAxis(std::string_view name, float value);
  // Down at the next poll, up at the one after.
  void Press(std::string_view name);
  void Release();  // every axis to rest

  void Poll(platform::InputFeed& feed) override;

 private:
  platform::Input* input_ = nullptr;
  const void* engine_ = nullptr;
  struct Axis {
    int index = -1;
    float value = 0;
  };
  std::array<Axis, 8> axes_{};
  int axisCount_ = 0;
  std::array<int, 8> presses_{};
  int pressCount_ = 0;
};

}  // namespace app
