// The check point's trigger volume: a car (a collider tagged "Test" with a
// Car_Handler) that drives in becomes the car the check point decides on.
#pragma once

#include "platform/scene/Component.h"

namespace missions {

class Car_Handler;

class Check_PointController : public platform::Behaviour {
 public:
  static constexpr const char* kCarTag = "Test";

  // The car that last entered (empty after a tagged collider without one).
  platform::Ref<Car_Handler> car;

  void OnTriggerEntered(platform::Collider& other) override;
};

}  // namespace missions
