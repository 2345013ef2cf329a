// An animator-state behaviour that writes one bool parameter as its state is
// entered, played and left; the humanoid's "Jumping" and "Interacting" come from these.
#pragma once

#include <string>

#include "platform/animation/StateBehaviour.h"

namespace character {

class m_AnimatorSetBool : public platform::AnimatorStateBehaviour {
 public:
  std::string BoolString = "StickToGround";
  bool BoolEnterValue = false;
  bool BoolUpdate = false;
  bool BoolExitValue = false;

  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

}  // namespace character
