// The catch at the end of a chase: once started, the player is pulled onto
// the runner each physics step while the player's catch pose plays and the
// runner falls; two seconds later the mission completes.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {
class Animator;
}

namespace missions {

class Dolly_TrackHandler : public platform::Behaviour {
 public:
  // The player's animator, taken from the hub on the first frame.
  platform::Ref<platform::Animator> Anim;
  platform::Ref<platform::GameObject> Theif;
  bool Dash = false;

  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void Player_Catcher();

 private:
  platform::Routine FallAfter();
  platform::Routine CompleteAfter();
};

}  // namespace missions
