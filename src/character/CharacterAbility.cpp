/*
 * Init stores the references an ability works with; the base Move is empty, so an ability moves
 * nothing until a subclass overrides it.
 */
#include "character/CharacterAbility.h"

#include "character/CharacterController.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Transform.h"

namespace character {

void CharacterAbility::Init(platform::Transform* transform, platform::Animator* animator,
                            CharacterController* charactercontroller) {
  m_Transform = transform;
  m_Animator = animator;
  m_Controller = charactercontroller;
}

void CharacterAbility::Move() {}

}  // namespace character
