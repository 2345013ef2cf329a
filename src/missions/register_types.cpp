/*
 * Gives the mission and chase scripts the string names under which the content registry knows
 * them. Each chain opens with a type and its name, then may add fields as member pointers, some
 * with a lower and an upper bound, and operations as method pointers. The strings are separate
 * from the C++ identifiers: a renamed member keeps its registered name as long as its string is
 * left alone. The function keeps no state of its own and works only on the registry it is handed.
 */
#include "missions/register_types.h"

#include "character/AIController.h"
#include "missions/AIDriver.h"
#include "missions/AIRunner.h"
#include "missions/Activity.h"
#include "missions/ActivityManager.h"
#include "missions/Car_Handler.h"
#include "missions/Check_PointController.h"
#include "missions/Check_PointHandler.h"
#include "missions/City_Activator.h"
#include "missions/Dolly_TrackHandler.h"
#include "missions/Escort.h"
#include "missions/Mission_Brief.h"
#include "missions/Scene_Changer.h"
#include "missions/TheifCar_Handler.h"
#include "missions/TheifCar_TyreRotator.h"
#include "platform/animation/Animator.h"
#include "platform/content/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/VehicleController.h"

namespace missions {

// Adding a member to one of these classes does not register it. A new field or operation also
// needs its own line in the chain of its type here.
void register_types(platform::Registry& registry) {
  // ActivityComplete is overloaded, so its plain address would be ambiguous; each static_cast
  // picks one signature. Both go in under the same name, one taking a float and one taking
  // nothing. OnInit, OnComplete and OnFailed are registered as fields, not as operations.
  registry.Component<Activity>("Activity")
      .Field("PlayerInitPosition", &Activity::PlayerInitPosition)
      .Field("Cash", &Activity::Cash)
      .Field("OnInitDelayTimer", &Activity::OnInitDelayTimer)
      .Field("OnInit", &Activity::OnInit)
      .Field("OnComplete", &Activity::OnComplete)
      .Field("OnFailed", &Activity::OnFailed)
      .Op("OnActivityInit", &Activity::OnActivityInit)
      .Op("ActivityComplete", static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete))
      .Op("ActivityComplete", static_cast<void (Activity::*)()>(&Activity::ActivityComplete))
      .Op("ActivityFailed", &Activity::ActivityFailed)
      .Check([](const Activity& a, std::vector<std::string>& problems) {
        // Adds a problem when the activity's object is inactive in the hierarchy, which also
        // covers an active object under an inactive parent. It only appends, so problems already
        // in the list stay.
        if (!a.Owner().ActiveInHierarchy()) problems.push_back(Activity::kAuthoredInactive);
      });
  // Registered as a record, not a component: it is plain data with two fields, and it has no
  // operations.
  registry.Record<ActivityData>("ActivityData")
      .Field("LevelIndex", &ActivityData::LevelIndex)
      .Field("m_Activity", &ActivityData::m_Activity);
  // The field "Activity" is the manager's own member and has nothing to do with the component name
  // "Activity" above, though the strings are equal.
  registry.Component<ActivityManager>("ActivityManager")
      .Field("InitFromGameManager", &ActivityManager::InitFromGameManager)
      .Field("Activity", &ActivityManager::Activity)
      .Op("NextActivity", &ActivityManager::NextActivity)
      .Op("CurrentActivityComplete", &ActivityManager::CurrentActivityComplete)
      .Op("ActivityFailed", &ActivityManager::ActivityFailed)
      .Op("NextActivityUnlock", &ActivityManager::NextActivityUnlock);

  // The set pieces.
  registry.Component<TheifCar_Handler>("TheifCar_Handler")
      .Field("EnemySlider", &TheifCar_Handler::EnemySlider)
      .Field("EnemyHealth", &TheifCar_Handler::EnemyHealth)
      .Field("Amount", &TheifCar_Handler::Amount)
      .Field("Particals", &TheifCar_Handler::Particals)
      .Field("Engine", &TheifCar_Handler::Engine)
      .Field("Partical", &TheifCar_Handler::Partical)
      .Field("Anims", &TheifCar_Handler::Anims)
      .Op("TakeDamage", &TheifCar_Handler::TakeDamage);
  // The class is empty, so its name is all there is to register; the name must still be here for
  // the marker to be known to the registry.
  registry.Component<TheifCar_TyreRotator>("TheifCar_TyreRotator");
  // String and member share the spelling "GareenLED". Correcting the string alone would change the
  // registered name, while correcting the member alone would not.
  registry.Component<Car_Handler>("Car_Handler")
      .Field("LED", &Car_Handler::LED)
      .Field("GareenLED", &Car_Handler::GareenLED)
      .Field("RedLED", &Car_Handler::RedLED)
      .Field("illegal", &Car_Handler::illegal)
      .Op("Check", &Car_Handler::Check);
  // Registered by name alone: this entry offers no field to set and no operation to call.
  registry.Component<Check_PointController>("Check_PointController");
  // Operations without fields: the entry lets the handler be called by name but gives it no values
  // to set.
  registry.Component<Check_PointHandler>("Check_PointHandler")
      .Op("GetRef", &Check_PointHandler::GetRef)
      .Op("Allow", &Check_PointHandler::Allow)
      .Op("Stop", &Check_PointHandler::Stop)
      .Op("Music", &Check_PointHandler::Music);
  // The field and the operation here follow the class's own spelling, as do the other entries.
  registry.Component<Dolly_TrackHandler>("Dolly_TrackHandler")
      .Field("Theif", &Dolly_TrackHandler::Theif)
      .Op("Player_Catcher", &Dolly_TrackHandler::Player_Catcher);
  registry.Component<Scene_Changer>("Scene_Changer")
      .Field("Tasks", &Scene_Changer::Tasks)
      .Op("Task_checker", &Scene_Changer::Task_checker);
  registry.Component<City_Activator>("City_Activator").Field("Env", &City_Activator::Env);
  // "Info" and "InfoFunc" are different things: the first is a field, the second an operation.
  registry.Component<Mission_Brief>("Mission_Brief")
      .Field("Info", &Mission_Brief::Info)
      .Field("Mission_Panel", &Mission_Brief::Mission_Panel)
      .Field("txt", &Mission_Brief::txt)
      .Op("Brief", &Mission_Brief::Brief)
      .Op("InfoFunc", &Mission_Brief::InfoFunc)
      .Op("Music", &Mission_Brief::Music);

  // The movers of the chases and the check point.
  registry.Component<AIDriver>("AIDriver")
      .Field("vehicle", &AIDriver::vehicle)
      .Field("route", &AIDriver::route)
      .Field("loop", &AIDriver::loop)
      .Field("driveOnStart", &AIDriver::driveOnStart)
      .Field("cruiseSpeed", &AIDriver::cruiseSpeed, {0, 100})
      .Field("cornerSpeed", &AIDriver::cornerSpeed, {0, 100})
      .Field("reachDistance", &AIDriver::reachDistance, {0.1, 1000})
      .Field("OnArrived", &AIDriver::OnArrived)
      .Op("Drive", &AIDriver::Drive)
      .Op("Halt", &AIDriver::Halt)
      .Op("DriveTo", &AIDriver::DriveTo);
  // The lower bound of reachDistance is 0.1, while the other distances and escapeTime start at 0,
  // so a reach distance of zero lies outside its range. AIDriver uses the same 0.1 to 1000 for its
  // own reachDistance.
  registry.Component<AIRunner>("AIRunner")
      .Field("route", &AIRunner::route)
      .Field("loop", &AIRunner::loop)
      .Field("runOnStart", &AIRunner::runOnStart)
      .Field("reachDistance", &AIRunner::reachDistance, {0.1, 1000})
      .Field("catchDistance", &AIRunner::catchDistance, {0, 1000})
      .Field("OnCaught", &AIRunner::OnCaught)
      .Field("escapeDistance", &AIRunner::escapeDistance, {0, 1000})
      .Field("escapeTime", &AIRunner::escapeTime, {0, 1000})
      .Field("OnEscaped", &AIRunner::OnEscaped)
      .Op("Run", &AIRunner::Run)
      .Op("Halt", &AIRunner::Halt);

  // A follower being led somewhere.
  registry.Component<Escort>("Escort")
      .Field("Follower", &Escort::Follower)
      .Field("LeaveDistance", &Escort::LeaveDistance, {0, 1000})
      .Field("LeaveTime", &Escort::LeaveTime, {0, 1000})
      .Field("RecoverTime", &Escort::RecoverTime, {0, 1000})
      .Field("OnFallingBehind", &Escort::OnFallingBehind)
      .Field("OnCaughtUp", &Escort::OnCaughtUp)
      .Field("OnLeftBehind", &Escort::OnLeftBehind)
      .Field("OnRecovered", &Escort::OnRecovered);
}

}  // namespace missions
