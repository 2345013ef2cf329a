/*
 * Turns the player's two buttons into a mission result. The trigger volume or GetRef supplies the
 * car; Allow and Stop both fetch it through Decided and read its illegal flag, with opposite
 * outcomes. A right choice goes through the activity manager to the current mission, a wrong one
 * opens the failed panel directly.
 */
#include "missions/Check_PointHandler.h"

#include "missions/ActivityManager.h"
#include "missions/Car_Handler.h"
#include "platform/log/Log.h"
#include "ui/Sound_Manager.h"
#include "ui/UIManager.h"

namespace missions {

platform::Ref<Check_PointHandler> Check_PointHandler::instance;

std::string DescribeCar(const Car_Handler& car) { return car.Owner().Name() + " (Car_Handler)"; }

// A handler that starts later takes the place of an earlier one.
void Check_PointHandler::OnFirstFrame() { instance = this; }

void Check_PointHandler::GetRef(Car_Handler* Car) {
  car = Car;
  platform::Log(Car ? DescribeCar(*Car) : std::string("no car"));
}

Car_Handler* Check_PointHandler::Decided(const char* button) {
  Car_Handler* c = car.Get();
  // A press before any car came (or after it was destroyed) decides nothing:
  // the mission neither completes nor fails on a car nobody saw.
  if (!c)
    platform::LogWarning(std::string(button) + " at the check point with no car to decide on: nothing happens",
                         Owner().Name());
  return c;
}

void Check_PointHandler::Allow() {
  // The click comes before the car is looked up, so a press that decides nothing is still heard.
  Music();
  Car_Handler* c = Decided("Allow");
  if (!c) return;
  if (c->illegal) ui::UIManager::Instance()->MissionFailedPanel->SetActive(true);
  else ActivityManager::Instance()->CurrentActivityComplete();
}

void Check_PointHandler::Stop() {
  Music();
  Car_Handler* c = Decided("Stop");
  if (!c) return;
  if (c->illegal) ActivityManager::Instance()->CurrentActivityComplete();
  else ui::UIManager::Instance()->MissionFailedPanel->SetActive(true);
}

void Check_PointHandler::Music() { ui::PlayClick(); }

Car_Handler* Check_PointHandler::CurrentCar() {
  Check_PointHandler* h = instance.Get();
  // Null has two meanings here: no handler is live, or the live one has no car.
  return h ? h->car.Get() : nullptr;
}

}  // namespace missions
