// Owner of the camera rig in the game-play scene: the brain on the rendering
// camera, the orbit camera that circles the player, the default shake source.
// Feeds the look input into the orbit camera each frame while the player has
// control, and offers shake, update-mode, blend and heading operations.
#pragma once

#include "core/GameManager.h"
#include "core/Manager.h"
#include "platform/camera/BlendDefinition.h"

namespace platform {
class Camera;
class CameraBrain;
class OrbitCamera;
class ImpulseSource;
}  // namespace platform

namespace character {
class ControllerInputManager;
}

namespace camera {

class CameraManager : public core::TickedByHub<core::Manager<CameraManager>> {
 public:
  static platform::Ref<CameraManager> _Instance;
  static platform::Single<CameraManager> Instance();

  platform::Ref<platform::CameraBrain> CameraBrain;
  platform::Ref<platform::OrbitCamera> MainCamera;
  platform::Ref<platform::ImpulseSource> DefaultCameraShaker;
  platform::Ref<platform::Camera> camera;
  platform::Ref<core::GameManager> gameManager;
  platform::Ref<character::ControllerInputManager> Controller;

  void Init() override;
  void CameraInputCheck();
  void Shake();
  void ChangeCameraUpdateMode(int m_UpdateMethod);
  void CameraRotateTo(float X);
  // For code only: an event list cannot pass a blend record.
  void BlendModeChange(const platform::BlendDefinition& Blend);

  void TickUpdate() override { CameraInputCheck(); }
};

// A scene switch that sets the brain's update method.
class CameraUpdateChanger : public platform::Behaviour {
 public:
  int m_UpdateMethod = 0;
  void ChangeCameraUpdateMode();
};

}  // namespace camera
