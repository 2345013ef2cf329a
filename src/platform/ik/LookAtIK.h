// Turns a character's spine, head and eyes towards a point, after the
// animator has posed it. Each bone's forward axis (+z) is the axis aimed.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class Transform;

class LookAtIK final : public Behaviour {
 public:
  Ref<Transform> target;    // followed when set; once destroyed the solver rests
  Vec3 position{0};         // the world point looked at while no target is set
  float weight = 0;         // master weight, 0 to 1
  float bodyWeight = 0.5f;  // share of the turn the spine takes
  float headWeight = 1;
  float eyesWeight = 1;
  // 0 turns freely; 1 allows no turn away from the character's forward.
  float clampWeight = 0.5f;
  Ref<Transform> head;
  std::vector<Ref<Transform>> spine;  // from the hips up
  std::vector<Ref<Transform>> eyes;

  void SetLookAtWeight(float w) { weight = w; }
  Vec3 Goal() const;
  void Solve();
  void OnLateFrame() override { Solve(); }
};

}  // namespace platform
