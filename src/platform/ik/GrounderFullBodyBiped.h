// Foot grounding for a full-body biped: how strongly the feet are placed
// on the ground under them. Locomotion drives its weight (towards 1 on the
// ground, 0.5 in the air) and cutscenes switch it off while a timeline
// poses the character.
//
// The feet are placed through the solver's foot effectors; placing them
// needs ground rays, which this component does not cast yet: until then it
// carries its settings as data.
#pragma once

#include "platform/ik/FullBodyBipedIK.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class GrounderFullBodyBiped final : public Behaviour {
 public:
  Ref<FullBodyBipedIK> ik;  // the solver whose foot effectors it drives
  float weight = 1;         // 0 to 1
  float maxStep = 0.5f;     // highest step a foot is lifted or lowered to
  float heightOffset = 0;   // lifts the placed feet
};

}  // namespace platform
