// The base of a humanoid's optional abilities: given the humanoid's node,
// animator and locomotion once, then asked to move. Nothing calls abilities
// yet; they are where new movement kinds plug in.
#pragma once

#include "platform/object/Object.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace character {

class CharacterController;

class CharacterAbility {
 public:
  virtual ~CharacterAbility() = default;

  platform::Ref<platform::Transform> m_Transform;
  platform::Ref<platform::Animator> m_Animator;
  platform::Ref<CharacterController> m_Controller;

  virtual void Init(platform::Transform* transform, platform::Animator* animator,
                    CharacterController* charactercontroller);
  virtual void Move();
};

}  // namespace character
