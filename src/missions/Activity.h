// One mission: hides itself at creation; when enabled it places the player,
// reports its start and fires its start events after a delay; later it is
// completed or failed through the mission panels. Its completion is logged
// with the seconds it took since its start ("Mission 1 took 21.3 s").
#pragma once

#include <cstdint>

#include "platform/events/EventList.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace ui {
class UIManager;
}

namespace missions {

class Activity : public platform::Behaviour {
 public:
  // Why a mission object authored inactive (or below an inactive parent) never starts.
  static constexpr const char* kAuthoredInactive =
      "the mission is authored inactive (itself or a parent), so it can never start: a mission hides itself when "
      "its scene is created and starts when the activity manager enables it; make it and its parents active";

  platform::Ref<platform::Transform> PlayerInitPosition;
  std::int32_t Cash = 100;
  float OnInitDelayTimer = 0;
  platform::EventList OnInit;
  platform::EventList OnComplete;
  platform::EventList OnFailed;
  platform::Ref<ui::UIManager> UI;

  void OnCreated() override;
  void OnEnabled() override;

  void Init();
  // Fires OnInit again after the start delay.
  void OnActivityInit();
  void ActivityComplete(float delay);
  void ActivityComplete();
  void ActivityFailed();

 private:
  platform::Routine StartDelay(float seconds);
  platform::Routine CompleteAfter(float seconds);
  double startedAt_ = 0;  // unscaled seconds when it last started
};

}  // namespace missions
