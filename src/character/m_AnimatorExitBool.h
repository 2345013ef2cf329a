// An animator-state behaviour that clears one bool parameter when its state
// is left, so a flag raised elsewhere never outlives the state.
#pragma once

#include <string>

#include "platform/animation/StateBehaviour.h"

namespace character {

class m_AnimatorExitBool : public platform::AnimatorStateBehaviour {
 public:
  std::string BoolString;

  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

}  // namespace character
