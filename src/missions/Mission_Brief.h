// A brief panel of its own (without the hub): sets the brief's text and,
// from its info button, shows the panel for five seconds.
#pragma once

#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace missions {

class Mission_Brief : public platform::Behaviour {
 public:
  platform::Ref<platform::Button> Info;
  // Carries the tweens "Positive" (show) and "Negative" (hide).
  platform::Ref<platform::GameObject> Mission_Panel;
  platform::Ref<platform::Text> txt;

  void Brief(std::string BriefTxt);
  void InfoFunc();
  void Music();

 private:
  platform::Routine HideAfter();
};

}  // namespace missions
