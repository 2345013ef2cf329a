// Poses the fingers of a hand like a reference hierarchy (a grip shaped on
// a prop): each finger bone below this node turns towards the matching bone
// below poseRoot, matched by child order, by weight. The hand bone itself
// is left to the hand effector.
#pragma once

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class Transform;

class HandPoser final : public Behaviour {
 public:
  Ref<Transform> poseRoot;  // none: the fingers keep the animated pose
  float weight = 1;         // 0 to 1

  void Solve();
  void OnLateFrame() override { Solve(); }
};

}  // namespace platform
