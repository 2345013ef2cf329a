// Small engine-only components for test scenes: a timer that fires an event
// list from a routine, and a probe holding a reference that logs its moments.
// Registered by the tests' registries only; the game never sees them.
#pragma once

#include <string>

#include "platform/events/EventList.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {
class Registry;
}

namespace testing_support {

// Fires OnTick every Interval seconds of scaled time, Repeat times (0: forever).
class DemoTimer : public platform::Behaviour {
 public:
  float Interval = 1;
  int Repeat = 0;
  platform::EventList OnTick;
  int Fired = 0;
  void OnEnabled() override { StartRoutine(Run()); }
  void Say(std::string text);

 private:
  platform::Routine Run();
};

// Holds a reference to an object; logs "<object> first frame" on its first frame.
class DemoProbe : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> player;
  void OnFirstFrame() override;
};

void RegisterDemoTypes(platform::Registry& registry);

}  // namespace testing_support
