/*
 * Turns the enabling and disabling of its node into the start and end of cutscene mode. Cameras
 * and characters switch first, then the manager's skip button and mode. The event lists fire last,
 * so their listeners find the game already switched.
 */
#include "cutscenes/TimelineEvents.h"

#include "camera/CameraManager.h"
#include "cutscenes/TimelineHandler.h"
#include "cutscenes/TimelineManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"

namespace cutscenes {

void TimelineEvents::OnEnabled() {
  if (platform::GameObject* cameras = Cameras.Get()) cameras->SetActive(true);
  for (const auto& character : OtherCharacters)
    if (TimelineHandler* handler = character.Get()) handler->IsTimeLine(true);
  TimelineManager& manager = *TimelineManager::Instance();
  manager.SkipButtonHandler(SkipAble);
  // The manager acts on its stored director here, so PlayFromTimelines must have been given one
  // before this node comes on.
  manager.isTimeLine(true);
  OnTimelineStart.Invoke();
}

void TimelineEvents::OnDisabled() {
  // A scene unloading in the middle of a cutscene may take the manager first.
  if (!TimelineManager::Instance()) return;
  if (platform::GameObject* cameras = Cameras.Get()) cameras->SetActive(false);
  for (const auto& character : OtherCharacters)
    if (TimelineHandler* handler = character.Get()) handler->IsTimeLine(false);
  TimelineManager& manager = *TimelineManager::Instance();
  manager.SkipButtonHandler(false);
  manager.isTimeLine(false);
  camera::CameraManager::Instance()->CameraBrain->SetDefaultBlend(BlendModeEnd);
  OnTimelineEnd.Invoke();
}

}  // namespace cutscenes
