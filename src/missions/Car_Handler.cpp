/*
 * Runs a car's check as a routine that waits, swaps the lamp's material and then records what the
 * lamp shows.
 */
#include "missions/Car_Handler.h"

#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"

namespace missions {

void Car_Handler::Check() { StartRoutine(CheckAfter()); }

platform::Routine Car_Handler::CheckAfter() {
  co_await platform::Seconds{3};
  platform::Log(illegal ? "lose" : "win");
  auto* lamp = LED->GetComponent<platform::MeshRenderer>();
  if (!lamp) {
    platform::LogError("Car_Handler on " + Owner().Name() + ": the LED " + LED->Name() +
                       " has no MeshRenderer to show the check on");
    // Leaves before shown_ is set, because the lamp has not changed.
    co_return;
  }
  const std::string& material = illegal ? RedLED : GareenLED;
  // Only the first material slot carries the signal; further slots keep theirs.
  if (lamp->materials.empty()) lamp->materials.push_back(material);
  else lamp->materials.front() = material;
  shown_ = illegal ? CarCheckShown::Illegal : CarCheckShown::Legal;
}

}  // namespace missions
