// The check point's decision: the player lets the current car pass (allow
// button) or stops it (stop button); letting a legal car pass or stopping an
// illegal one completes the mission, the other two choices fail it.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace missions {

class Car_Handler;

class Check_PointHandler : public platform::Behaviour {
 public:
  // Set on its first frame.
  static platform::Ref<Check_PointHandler> instance;

  platform::Ref<Car_Handler> car;

  void OnFirstFrame() override;
  void GetRef(Car_Handler* Car);
  void Allow();
  void Stop();
  void Music();

  // The car the live check point decides on, or null.
  static Car_Handler* CurrentCar();

 private:
  // The current car, or null with a logged warning naming the button.
  Car_Handler* Decided(const char* button);
};

// How the log names a car: its object's name and its type.
std::string DescribeCar(const Car_Handler& car);

}  // namespace missions
