/*
 * Demo components that count and log what reaches them, and the registration that gives their
 * fields and operations names.
 */
#include "core/demo/HubDemo.h"

#include "platform/content/Registry.h"
#include "platform/log/Log.h"

namespace core {

platform::Ref<DemoManager> DemoManager::_Instance;

void DemoTicker::TickUpdate() {
  ++Ticks;
  // Testing LogEvery first keeps 0 away from the modulo; with 3 it logs at ticks 3, 6 and 9.
  if (LogEvery > 0 && Ticks % LogEvery == 0) platform::Log(Owner().Name() + " ticked " + std::to_string(Ticks));
}

void DemoManager::Init() {
  ++InitCount;
  platform::Log(Owner().Name() + " Init");
}

void DemoTimer::Say(std::string text) { platform::Log(text); }

platform::Routine DemoTimer::Run() {
  for (int i = 0; Repeat == 0 || i < Repeat; ++i) {
    // The wait precedes each firing: with Interval 1 and Repeat 3, OnTick fires after about 1, 2
    // and 3 seconds.
    co_await platform::Seconds{Interval};
    ++Fired;
    OnTick.Invoke();
  }
}

void RegisterDemoTypes(platform::Registry& registry) {
  registry.Component<DemoTicker>("DemoTicker").Field("LogEvery", &DemoTicker::LogEvery).Op("ResetTicks", &DemoTicker::ResetTicks);
  registry.Component<DemoManager>("DemoManager").Field("InitFromGameManager", &DemoManager::InitFromGameManager);
  registry.Component<DemoTimer>("DemoTimer")
      .Field("Interval", &DemoTimer::Interval)
      .Field("Repeat", &DemoTimer::Repeat)
      .Field("OnTick", &DemoTimer::OnTick)
      .Op("Say", &DemoTimer::Say);
}

}  // namespace core
