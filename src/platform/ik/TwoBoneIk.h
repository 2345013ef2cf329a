// The analytic two-bone reach (shoulder-elbow-wrist, hip-knee-ankle) that
// the biped solver runs per limb.
#pragma once

#include "platform/math/Math.h"

namespace platform {

class Transform;

// Bends `middle` and swings `upper` so that `end` moves towards `goal` by
// `weight` (0 leaves the limb, 1 reaches the goal, or as near as the bone
// lengths allow). Bone lengths are kept. A straight limb bends about
// `bendNormal` (the normal of its bend plane; its sign picks the side).
void SolveTwoBone(Transform& upper, Transform& middle, const Transform& end, Vec3 goal, float weight, Vec3 bendNormal);

}  // namespace platform
