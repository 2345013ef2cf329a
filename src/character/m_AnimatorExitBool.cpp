/*
 * Writes false to the bool named by BoolString as the state ends.
 */
#include "character/m_AnimatorExitBool.h"

#include "platform/animation/Animator.h"

namespace character {

void m_AnimatorExitBool::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
  animator.SetBool(BoolString, false);
}

}  // namespace character
