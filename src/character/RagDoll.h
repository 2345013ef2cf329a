// Hands a ragdoll humanoid over to physics: after a random one to four
// seconds its animator is switched off and the physics bones take over.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class Animator;
}

namespace character {

class RagDoll : public platform::Behaviour {
 public:
  float time = 0;
  float counter = 0;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  platform::Ref<platform::Animator> animator_;
};

}  // namespace character
