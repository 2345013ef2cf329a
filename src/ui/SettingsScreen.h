// The player's settings screen, shared by the main menu and the pause panel:
// volumes, look sensitivity and invert Y, HUD scale, fullscreen and vsync,
// whether ads are shown, and the key and controller bindings, each rebound
// by pressing the new key or button. The widgets are content; this reads the player's settings into
// them when the screen opens and applies and writes every change at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class Slider;
class Text;
class Toggle;
struct PlayerSettings;
}  // namespace platform

namespace ui {

// One row of the bindings: which input it binds (a button such as "Jump",
// or one side of an axis, "Vertical+" forward, "Horizontal-" left), on which
// device ("Keyboard" or "Controller"), the button that starts the rebinding
// and the label that shows what is bound.
enum class BindingDevice { Keyboard, Controller };

struct SettingsBinding {
  std::string input;
  BindingDevice device = BindingDevice::Keyboard;
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Text> label;
};

class SettingsScreen : public platform::Behaviour {
 public:
  platform::Ref<platform::Slider> masterVolume;
  platform::Ref<platform::Slider> musicVolume;
  platform::Ref<platform::Slider> effectsVolume;
  platform::Ref<platform::Slider> lookSensitivity;
  platform::Ref<platform::Slider> hudScale;
  // The values as a player reads them ("80%", "1.5").
  platform::Ref<platform::Text> masterVolumeValue;
  platform::Ref<platform::Text> musicVolumeValue;
  platform::Ref<platform::Text> effectsVolumeValue;
  platform::Ref<platform::Text> lookSensitivityValue;
  platform::Ref<platform::Text> hudScaleValue;
  platform::Ref<platform::Toggle> invertY;
  platform::Ref<platform::Toggle> fullscreen;
  platform::Ref<platform::Toggle> vsync;
  // On: the game shows its ads; off: none.
  platform::Ref<platform::Toggle> showAds;
  std::vector<SettingsBinding> bindings;
  // What to do while a binding waits for its key.
  platform::Ref<platform::Text> hint;

  // Listens to its widgets.
  void OnCreated() override;
  // Shows the current settings.
  void OnEnabled() override;
  void OnDisabled() override;
  // Takes the key or button a waiting binding gets.
  void OnFrame() override;

  // The binding row `row` waits for its new key or button; Escape keeps the old one.
  void Rebind(int row);
  // Every setting back to its default (the window keeps its size).
  void ResetToDefaults();
  // Closes the screen (its object) after the click.
  void Close();
  // The row waiting for a key, or -1.
  int Waiting() const { return waiting_; }

 private:
  void Show(const platform::PlayerSettings& settings);
  void WidgetsChanged();
  void EndWaiting();
  bool Bind(const SettingsBinding& row, int code);

  bool showing_ = false;  // filling the widgets: their changes are not the player's
  int waiting_ = -1;
  std::uint64_t waitingSince_ = 0;
  int listener_ = 0;
};

}  // namespace ui
