/*
 * Implements a ticked component and a manager whose counters and log lines show a test that they
 * were called, and registers both by name.
 */
#include "support/HubDemo.h"

#include "platform/content/Registry.h"
#include "platform/log/Log.h"

namespace testing_support {

platform::Ref<DemoManager> DemoManager::_Instance;

void DemoTicker::TickUpdate() {
  ++Ticks;
  // LogEvery is tested first because a remainder by zero is undefined; with LogEvery 3, ticks 3, 6
  // and 9 log.
  if (LogEvery > 0 && Ticks % LogEvery == 0) platform::Log(Owner().Name() + " ticked " + std::to_string(Ticks));
}

void DemoManager::Init() {
  ++InitCount;
  platform::Log(Owner().Name() + " Init");
}

void RegisterHubDemoTypes(platform::Registry& registry) {
  registry.Component<DemoTicker>("DemoTicker").Field("LogEvery", &DemoTicker::LogEvery).Op("ResetTicks", &DemoTicker::ResetTicks);
  registry.Component<DemoManager>("DemoManager").Field("InitFromGameManager", &DemoManager::InitFromGameManager);
}

}  // namespace testing_support
