// Small components for test scenes that show the hub at work: a registrant
// ticked by the hub and a manager started from the init-all list. Registered
// by the game tests' registry only; the game never sees them.
#pragma once

#include "core/Manager.h"
#include "core/UpdateOptimizer.h"
#include "platform/engine/SingleInstance.h"

namespace platform {
class Registry;
}

namespace testing_support {

// Counts the hub's per-frame ticks while enabled; logs every `LogEvery` ticks.
class DemoTicker : public core::TickedByHub<platform::Behaviour> {
 public:
  int LogEvery = 0;
  int Ticks = 0;
  void TickUpdate() override;
  void ResetTicks() { Ticks = 0; }
};

// A manager that only logs "<name> Init" when started.
class DemoManager : public core::Manager<DemoManager> {
 public:
  static platform::Ref<DemoManager> _Instance;
  static platform::Single<DemoManager> Instance() { return platform::StoredInstance(_Instance); }
  int InitCount = 0;
  void Init() override;
};

void RegisterHubDemoTypes(platform::Registry& registry);

}  // namespace testing_support
