// What the UI draws: a tinted, possibly touch-catching piece of a canvas.
// Images and text labels are graphics.
#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Graphic : public Behaviour {
 public:
  Vec4 color{1, 1, 1, 1};
  // Whether touches stop at this graphic (and reach the widget it belongs to)
  // instead of passing through to what lies below.
  bool raycastTarget = true;

  void SetAlpha(float a) { color.w = Clamp01(a); }
  // The opacity it is drawn with: its own alpha times that of its canvas groups.
  float DrawnAlpha() const;

 protected:
  Graphic() = default;
};

}  // namespace platform
