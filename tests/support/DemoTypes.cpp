/*
 * Gives test scenes behaviour that can be observed from outside: log lines, event firings and a
 * moving node. Registration ties each type and its fields to the names that scene files use.
 */
#include "support/DemoTypes.h"

#include "platform/content/Registry.h"
#include "platform/engine/Clock.h"
#include "platform/log/Log.h"
#include "platform/scene/Transform.h"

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

void DemoShuttle::OnPhysicsStep() {
  const float length = platform::Distance(From, To);
  // Negated so that a NaN length returns too, as does From equal to To; the division below needs a
  // positive length.
  if (!(length > 0)) return;
  // A negative along_ means Phase is not applied yet: with length 8 and Phase 0.25 the run begins
  // 2 metres from From.
  if (along_ < 0) along_ = platform::Clamp01(Phase) * length;
  along_ += (back_ ? -Speed : Speed) * platform::Time::Delta();
  // Overshoot is cut off at the end point, so along_ stays within 0..length and never looks
  // unstarted again.
  if (along_ >= length) {
    along_ = length;
    back_ = true;
  } else if (along_ <= 0) {
    along_ = 0;
    back_ = false;
  }
  Node().SetPosition(platform::Lerp(From, To, along_ / length));
}

void RegisterDemoTypes(platform::Registry& registry) {
  registry.Component<DemoTimer>("DemoTimer")
      .Field("Interval", &DemoTimer::Interval)
      .Field("Repeat", &DemoTimer::Repeat)
      .Field("OnTick", &DemoTimer::OnTick)
      .Op("Say", &DemoTimer::Say);
  registry.Component<DemoProbe>("DemoProbe").Field("player", &DemoProbe::player);
  registry.Component<DemoShuttle>("DemoShuttle")
      .Field("From", &DemoShuttle::From)
      .Field("To", &DemoShuttle::To)
      .Field("Speed", &DemoShuttle::Speed)
      .Field("Phase", &DemoShuttle::Phase);
}

}  // namespace testing_support
