#include "camera/register_types.h"

#include "camera/CameraManager.h"
#include "camera/CameraTargetSetPlayer.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/content/Registry.h"

namespace camera {

void register_types(platform::Registry& registry) {
  // BlendModeChange takes a blend record, which an event list cannot pass; code calls it.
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
