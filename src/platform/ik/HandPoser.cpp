/*
 * Blends local rotations down two hierarchies in step, so where the reference stands in the world
 * does not matter.
 */
#include "platform/ik/HandPoser.h"

#include "platform/math/Math.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
void Match(Transform& bone, const Transform& pose, float weight) {
  // Surplus children on either side are skipped.
  const std::size_t n = std::min(bone.ChildCount(), pose.ChildCount());
  for (std::size_t i = 0; i < n; ++i) {
    Transform& child = bone.Child(i);
    const Transform& shape = pose.Child(i);
    child.SetLocalRotation(Slerp(child.LocalRotation(), shape.LocalRotation(), weight));
    Match(child, shape, weight);
  }
}
}  // namespace

void HandPoser::Solve() {
  const float w = Clamp01(weight);
  // Posing a hand from itself would change nothing, so it is skipped too.
  if (!poseRoot || w <= 0 || poseRoot.Get() == &Node()) return;
  Match(Node(), *poseRoot, w);
}

}  // namespace platform
