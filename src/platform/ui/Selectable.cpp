/*
 * Gates every touch on a widget: PointerClick hands the point to the subclass's OnClick only when
 * IsInteractable holds, and otherwise returns false with nothing called.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Selectable::IsInteractable() const {
  if (!interactable || !Enabled() || !Owner().ActiveInHierarchy()) return false;
  const GroupState groups = EffectiveGroup(Owner());
  return groups.interactable && groups.blocksRaycasts;
}

bool Selectable::PointerClick(Vec2 where) {
  if (!IsInteractable()) return false;
  OnClick(where);
  return true;
}

}  // namespace platform
