/*
 * Passes a tagged car that enters the trigger on to the check point handler, where it replaces the
 * car waiting there.
 */
#include "missions/Check_PointController.h"

#include "missions/Car_Handler.h"
#include "missions/Check_PointHandler.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

namespace missions {

void Check_PointController::OnTriggerEntered(platform::Collider& other) {
  platform::GameObject& entering = other.Owner();
  if (!entering.CompareTag(kCarTag)) return;
  // Stored before the null test, so a tagged collider without a Car_Handler empties this reference
  // while the handler keeps its earlier car.
  car = entering.GetComponent<Car_Handler>();
  platform::Log("Entering");
  Car_Handler* c = car.Get();
  if (!c) return;
  platform::Log(c->Owner().Name());
  Check_PointHandler* handler = Check_PointHandler::instance.Get();
  if (!handler) {
    platform::LogError("Check_PointController on " + Owner().Name() + ": " + c->Owner().Name() +
                       " entered, but no Check_PointHandler has started to decide on it");
    return;
  }
  handler->car = c;
  platform::Log(DescribeCar(*c));
}

}  // namespace missions
