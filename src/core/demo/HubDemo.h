// Small components for demo and test scenes that show the hub at work: a
// registrant ticked by the hub, a manager started from the init-all list and
// a timer that fires an event list from a routine.
#pragma once

#include <string>

#include "core/GameManager.h"
#include "core/Manager.h"
#include "platform/events/EventList.h"
#include "platform/routine/Routine.h"

namespace platform {
class Registry;
}

namespace core {

// Counts the hub's per-frame ticks while enabled; logs every `LogEvery` ticks.
class DemoTicker : public platform::Behaviour, public IUpdateOptimizer {
 public:
  int LogEvery = 0;
  int Ticks = 0;
  void OnEnabled() override { AddUpdate(); }
  void OnDisabled() override { RemoveUpdate(); }
  void TickUpdate() override;
  void ResetTicks() { Ticks = 0; }
};

// A manager that only logs "<name> Init" when started.
class DemoManager : public Manager<DemoManager> {
 public:
  static platform::Ref<DemoManager> _Instance;
  static platform::Single<DemoManager> Instance() { return platform::StoredInstance(_Instance); }
  int InitCount = 0;
  void Init() override;
};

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

void RegisterDemoTypes(platform::Registry& registry);

}  // namespace core
