// What the lower layers reach of the HUD: the mission panels and buttons the
// switching operations show, the focus switch that camera focus and cutscenes
// take the view with, and the action button that context bindings take over.
// The HUD manager implements it and claims it when it claims its own single
// instance.
#pragma once

#include <string>

#include "platform/engine/SingleInstance.h"

namespace platform {
class Button;
}

namespace core {

class IHudPanels {
 public:
  static constexpr const char* kInstanceName = "UIManager";
  virtual ~IHudPanels() = default;
  // Shows the allow and stop buttons.
  virtual void ShowAllowAndStop() = 0;
  virtual void ShowMissionFailedPanel() = 0;
  // The action button's picture: its sprite renderer's, or its image's on a canvas.
  virtual void SetActionSprite(std::string sprite) = 0;
  // True: the controls and HUD markers fade out and the player's input stops; false gives both back.
  virtual void Focus(bool focus) = 0;
  // The shared action button that context bindings take over (empty when the HUD has none).
  virtual platform::Ref<platform::Button> GetActionButton() = 0;

  // The claimed HUD; an absent one fails a call as "no UIManager".
  static platform::Single<IHudPanels> Instance() { return _Instance; }
  static inline platform::Single<IHudPanels> _Instance;
};

}  // namespace core
