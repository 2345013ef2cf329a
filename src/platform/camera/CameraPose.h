// What a camera shows: where it stands, where it looks, how wide. Virtual
// cameras compute one, the brain blends two into the rendering camera's.
#pragma once

#include "platform/math/Math.h"

namespace platform {

struct CameraPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  // vertical, degrees
};

// `from` at weight 0, `to` at weight 1.
inline CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight) {
  const float w = Clamp01(weight);
  return {Lerp(from.position, to.position, w), Slerp(from.rotation, to.rotation, w),
          Lerp(from.fieldOfView, to.fieldOfView, w)};
}

}  // namespace platform
