/*
 * Limits a group's opacity to 0..1, counting NaN as 0, and combines the enabled groups from an
 * object up to its root.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

namespace platform {

float CanvasGroup::Alpha() const { return std::isnan(alpha) ? 0.0f : Clamp01(alpha); }

void CanvasGroup::SetAlpha(float value) { alpha = std::isnan(value) ? 0.0f : Clamp01(value); }

GroupState EffectiveGroup(const GameObject& object) {
  GroupState state;
  for (const Transform* node = &object.Node(); node; node = node->Parent()) {
    bool stop = false;
    // Several groups on one object all apply.
    for (const auto& c : node->Owner().Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->Enabled()) continue;
      // Groups of 0.5 and 0.4 together give 0.2.
      state.alpha *= group->Alpha();
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      stop = stop || group->ignoreParentGroups;
    }
    // Tested only after all components of the node, so groups beside the one that ignores its
    // parents still count.
    if (stop) break;
  }
  return state;
}

}  // namespace platform
