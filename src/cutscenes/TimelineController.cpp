/*
 * Readies a director for a cutscene and passes it to the TimelineManager; with SetPlayer on, the
 * bindings are written first, so they are in place when the director starts.
 */
#include "cutscenes/TimelineController.h"

#include "camera/CameraManager.h"
#include "character/CharacterController.h"
#include "core/GameManager.h"
#include "cutscenes/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/timeline/Director.h"

namespace cutscenes {

void TimelineController::Play() {
  if (SetPlayer) PlayerSet();
  TimelineManager::Instance()->PlayFromTimelines(playableDirector.Get());
}

void TimelineController::PlayerSet() {
  platform::Director& director = *playableDirector;
  const platform::TimelineAsset* asset = director.Asset();
  // Without a timeline there are no tracks to bind, but Play still goes on to the manager.
  if (!asset) return;
  for (const platform::TimelineTrack& track : asset->tracks) {
    // Names must match exactly; a track called anything else keeps the binding it has.
    if (track.name == "Player") {
      platform::Animator& player = *core::GameManager::Instance()->Player;
      director.SetBinding(track.name, player.GetComponent<character::CharacterController>()->m_Character.Get());
    } else if (track.name == "Camera") {
      director.SetBinding(track.name, camera::CameraManager::Instance()->CameraBrain.Get());
    }
  }
}

}  // namespace cutscenes
