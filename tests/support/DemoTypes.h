// Small engine-only components for test scenes: a timer that fires an event
// list from a routine, a probe holding a reference that logs its moments, and
// a shuttle that moves its node to and fro.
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

// Moves its node's world position to and fro between From and To at Speed
// metres a second, one move each physics step, starting Phase (0..1) of the
// way along: a body on a shuttle run, whatever its node hangs under.
class DemoShuttle : public platform::Behaviour {
 public:
  platform::Vec3 From{0};
  platform::Vec3 To{0};
  float Speed = 1;
  float Phase = 0;
  void OnPhysicsStep() override;

 private:
  float along_ = -1;  // metres from From; negative until the first step
  bool back_ = false;
};

void RegisterDemoTypes(platform::Registry& registry);

}  // namespace testing_support
