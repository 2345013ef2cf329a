// Puts this node where another node is: its world position and rotation.
#pragma once

#include "platform/scene/Component.h"

namespace triggers {

class Align : public platform::Behaviour {
 public:
  // A null node (content gave none) leaves this node where it is.
  void AlignTransform(platform::Transform* t);
};

}  // namespace triggers
