/*
 * Scans the table in order, so of two rows sharing a name the earlier one fires.
 */
#include "triggers/AnimationEventTriggers.h"

namespace triggers {

void AnimationEventTriggers::EventTrigger(const std::string& str) {
  for (const AnimationEvents& row : AnimationCallBacks) {
    if (row.EventCallBack != str) continue;
    row.OnEventCallBack.Invoke();
    return;
  }
}

}  // namespace triggers
