// The title screen: after 6 seconds of game time it opens "Main Menu"
// directly, without a loading screen.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace ui {

class Splash : public platform::Behaviour {
 public:
  // Starts the wait, then asks for its own scene to be unloaded; the engine
  // refuses while "Splash" is the only loaded scene, so the wait runs out.
  void OnFirstFrame() override;
  platform::Routine Wait_Loading();
};

}  // namespace ui
