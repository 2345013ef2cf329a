/*
 * Waits in a coroutine, which lets disabling cancel a pending list.
 */
#include "triggers/EventTriggersDelay.h"

namespace triggers {

platform::Routine EventTriggersDelay::FireLater() {
  co_await platform::Seconds{EnableDelay};
  OnEnableEvent.Invoke();
}

}  // namespace triggers
