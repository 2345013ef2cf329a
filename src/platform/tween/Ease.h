// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps
// to how far its value has gone. Every curve starts at 0 and ends at 1; Back
// and Elastic overshoot on the way.
#pragma once

#include <string_view>

namespace platform {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

struct EaseName {
  std::string_view name;
  Ease ease;
};
// Every curve with the name content uses for it, in declaration order.
extern const EaseName kEaseNames[31];

// t is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace platform
