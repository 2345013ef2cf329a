// Humanoid locomotion: turns a move vector and a jump flag into animator
// parameters, turning, jumping and landing, moving by root motion.
#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace character {

class CharacterController : public platform::Behaviour {
 public:
  void Move(platform::Vec3 move, bool jump);
};

}  // namespace character
