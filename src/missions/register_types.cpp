#include "missions/register_types.h"

#include "missions/Activity.h"
#include "missions/ActivityManager.h"
#include "platform/content/Registry.h"

namespace missions {

void register_types(platform::Registry& registry) {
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
        if (!a.Owner().ActiveInHierarchy()) problems.push_back(Activity::kAuthoredInactive);
      });
  registry.Record<ActivityData>("ActivityData")
      .Field("LevelIndex", &ActivityData::LevelIndex)
      .Field("m_Activity", &ActivityData::m_Activity);
  registry.Component<ActivityManager>("ActivityManager")
      .Field("InitFromGameManager", &ActivityManager::InitFromGameManager)
      .Field("Activity", &ActivityManager::Activity)
      .Op("NextActivity", &ActivityManager::NextActivity)
      .Op("CurrentActivityComplete", &ActivityManager::CurrentActivityComplete)
      .Op("ActivityFailed", &ActivityManager::ActivityFailed)
      .Op("NextActivityUnlock", &ActivityManager::NextActivityUnlock);
}

}  // namespace missions
