// A car that comes through a check point: legal or not, and a signal lamp
// that shows which once the check has run.
#pragma once

#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace missions {

// What a car's lamp shows: nothing yet, or the result of its check.
enum class CarCheckShown { Nothing, Legal, Illegal };

class Car_Handler : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> LED;
  // Material names.
  std::string GareenLED;
  std::string RedLED;
  bool illegal = false;

  // After 3 s the lamp shows the result.
  void Check();
  CarCheckShown Shown() const { return shown_; }

 private:
  platform::Routine CheckAfter();
  CarCheckShown shown_ = CarCheckShown::Nothing;
};

}  // namespace missions
