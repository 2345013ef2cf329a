/*
 * Describes the four cutscene component types to the registry. Each Component call opens one type
 * under a string name, and the chained Field and Op calls tie further names to pointers to its
 * data members and methods. The strings stand apart from the C++ identifiers, so renaming a member
 * leaves its registered name as it was until the string is edited too. No component is created
 * here; the function only fills the registry it is given.
 */
#include "cutscenes/register_types.h"

#include "cutscenes/TimelineController.h"
#include "cutscenes/TimelineEvents.h"
#include "cutscenes/TimelineHandler.h"
#include "cutscenes/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/BlendDefinition.h"
#include "platform/content/Registry.h"
#include "platform/timeline/Director.h"
#include "platform/ui/Button.h"

namespace cutscenes {

void register_types(platform::Registry& registry) {
  // The director of the cutscene, the player's handler and look-at solver are found at run time.
  registry.Component<TimelineManager>("TimelineManager")
      .Field("InitFromGameManager", &TimelineManager::InitFromGameManager)
      .Field("SkipButton", &TimelineManager::SkipButton)
      .Op("PlayFromTimelines", &TimelineManager::PlayFromTimelines)
      .Op("SkipCutscene", &TimelineManager::SkipCutscene)
      .Op("isTimeLine", &TimelineManager::isTimeLine)
      .Op("SkipButtonHandler", &TimelineManager::SkipButtonHandler);
  registry.Component<TimelineController>("TimelineController")
      .Field("SetPlayer", &TimelineController::SetPlayer)
      .Field("playableDirector", &TimelineController::playableDirector)
      .Op("Play", &TimelineController::Play)
      .Op("PlayerSet", &TimelineController::PlayerSet);
  registry.Component<TimelineEvents>("TimelineEvents")
      .Field("SkipAble", &TimelineEvents::SkipAble)
      .Field("Cameras", &TimelineEvents::Cameras)
      .Field("OtherCharacters", &TimelineEvents::OtherCharacters)
      .Field("OnTimelineStart", &TimelineEvents::OnTimelineStart)
      .Field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd)
      .Field("BlendModeEnd", &TimelineEvents::BlendModeEnd);
  // This component's operation is registered as "IsTimeLine", while TimelineManager's is
  // "isTimeLine"; the two names differ in the case of the first letter.
  registry.Component<TimelineHandler>("TimelineHandler")
      .Field("m_Character", &TimelineHandler::m_Character)
      .Op("IsTimeLine", &TimelineHandler::IsTimeLine)
      .Op("Init", &TimelineHandler::Init);
}

}  // namespace cutscenes
