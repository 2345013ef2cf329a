// Stand-ins for the game's two bool-setting state behaviours, registered
// under their names so that content/animators/humanoid.json can be played
// by engine tests and benchmarks, which do not link the game's types.
#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/StateBehaviour.h"

namespace animtest {

struct SetBoolStandIn : platform::AnimatorStateBehaviour {
  std::string BoolString = "StickToGround";
  bool BoolEnterValue = false;
  bool BoolUpdate = false;
  bool BoolExitValue = false;
  void OnStateEnter(platform::Animator& a, const platform::AnimatorStateInfo&, int) override {
    a.SetBool(BoolString, BoolEnterValue);
  }
  void OnStateUpdate(platform::Animator& a, const platform::AnimatorStateInfo&, int) override {
    a.SetBool(BoolString, BoolUpdate);
  }
  void OnStateExit(platform::Animator& a, const platform::AnimatorStateInfo&, int) override {
    a.SetBool(BoolString, BoolExitValue);
  }
};

struct ExitBoolStandIn : platform::AnimatorStateBehaviour {
  std::string BoolString;
  void OnStateExit(platform::Animator& a, const platform::AnimatorStateInfo&, int) override {
    a.SetBool(BoolString, false);
  }
};

inline void RegisterHumanoidStandIns(platform::StateBehaviourRegistry& types) {
  types.Add<SetBoolStandIn>("m_AnimatorSetBool")
      .Field("BoolString", &SetBoolStandIn::BoolString)
      .Field("BoolEnterValue", &SetBoolStandIn::BoolEnterValue)
      .Field("BoolUpdate", &SetBoolStandIn::BoolUpdate)
      .Field("BoolExitValue", &SetBoolStandIn::BoolExitValue);
  types.Add<ExitBoolStandIn>("m_AnimatorExitBool").Field("BoolString", &ExitBoolStandIn::BoolString);
}

}  // namespace animtest
