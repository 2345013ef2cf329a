/*
 * Multiplies a graphic's clamped colour alpha by the combined opacity of its groups.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

float Graphic::DrawnAlpha() const { return Clamp01(color.w) * EffectiveGroup(Owner()).alpha; }

}  // namespace platform
