// Beside a director in the scene: its Play, reached from scene event lists,
// binds the player and the camera into the director's timeline and starts
// the cutscene through the timeline manager.
#pragma once

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Director;
}

namespace cutscenes {

class TimelineController : public platform::Behaviour {
 public:
  bool SetPlayer = true;
  platform::Ref<platform::Director> playableDirector;

  void Play();
  // The track named "Player" to the player's model animator, "Camera" to the camera brain.
  void PlayerSet();
};

}  // namespace cutscenes
