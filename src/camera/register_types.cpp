#include "camera/register_types.h"

#include "camera/CameraManager.h"
#include "camera/CameraTargetSetPlayer.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/content/Registry.h"

namespace camera {

void register_types(platform::Registry& registry) {
  // BlendModeChange is not an event-list operation: it takes a blend record, which no
  // event list can pass. It is there for code, and no code of the game calls it yet.
  registry.Component<CameraManager>("CameraManager")
      .Field("InitFromGameManager", &CameraManager::InitFromGameManager)
      .Field("CameraBrain", &CameraManager::CameraBrain)
      .Field("MainCamera", &CameraManager::MainCamera)
      .Field("DefaultCameraShaker", &CameraManager::DefaultCameraShaker)
      .Op("Shake", &CameraManager::Shake)
      .Op("ChangeCameraUpdateMode", &CameraManager::ChangeCameraUpdateMode)
      .Op("CameraRotateTo", &CameraManager::CameraRotateTo);
  registry.Component<CameraUpdateChanger>("CameraUpdateChanger")
      .Field("m_UpdateMethod", &CameraUpdateChanger::m_UpdateMethod)
      .Op("ChangeCameraUpdateMode", &CameraUpdateChanger::ChangeCameraUpdateMode);
  registry.Component<CameraTargetSetPlayer>("CameraTargetSetPlayer")
      .Field("SetFollow", &CameraTargetSetPlayer::SetFollow)
      .Field("SetLookAt", &CameraTargetSetPlayer::SetLookAt);
}

}  // namespace camera
