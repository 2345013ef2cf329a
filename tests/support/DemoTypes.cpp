#include "support/DemoTypes.h"

#include "platform/content/Registry.h"
#include "platform/log/Log.h"

namespace testing_support {

void DemoTimer::Say(std::string text) { platform::Log(text); }

platform::Routine DemoTimer::Run() {
  for (int i = 0; Repeat == 0 || i < Repeat; ++i) {
    co_await platform::Seconds{Interval};
    ++Fired;
    OnTick.Invoke();
  }
}

void DemoProbe::OnFirstFrame() { platform::Log(Owner().Name() + " first frame"); }

void RegisterDemoTypes(platform::Registry& registry) {
  registry.Component<DemoTimer>("DemoTimer")
      .Field("Interval", &DemoTimer::Interval)
      .Field("Repeat", &DemoTimer::Repeat)
      .Field("OnTick", &DemoTimer::OnTick)
      .Op("Say", &DemoTimer::Say);
  registry.Component<DemoProbe>("DemoProbe").Field("player", &DemoProbe::player);
}

}  // namespace testing_support
