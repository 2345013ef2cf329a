/*
 * Holds the camera rig's references and passes the look input on to it. The brain, the orbit
 * camera and the shake source are set in the scene; Init finds the hub, the rendering camera and
 * the player's input manager from them and from the hub. Each tick then reads that input manager
 * to decide whether the mouse may turn the view.
 */
#include "camera/CameraManager.h"

#include "character/ControllerInputManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/input/Input.h"

namespace camera {

platform::Ref<CameraManager> CameraManager::_Instance;

platform::Single<CameraManager> CameraManager::Instance() { return platform::SearchInstance(_Instance); }

void CameraManager::Init() {
  gameManager = core::GameManager::Instance();
  camera = CameraBrain->GetComponent<platform::Camera>();
  // This manager is the orbit camera's only input source.
  MainCamera->horizontalAxis.inputAxisName.clear();
  MainCamera->verticalAxis.inputAxisName.clear();
  // With no player in the hub, Controller is not set here, and CameraInputCheck then lets the look
  // input through.
  if (platform::Animator* player = gameManager->Player.Get())
    Controller = player->GetComponent<character::ControllerInputManager>();
}

void CameraManager::CameraInputCheck() {
  platform::OrbitCamera& orbit = *MainCamera;
  const character::ControllerInputManager* controller = Controller.Get();
  // The axes are zeroed, not just left alone: they would otherwise hold the last input written and
  // the view would go on turning.
  if (controller && !controller->CanControl) {
    orbit.horizontalAxis.inputValue = 0;
    orbit.verticalAxis.inputValue = 0;
    return;
  }
  orbit.verticalAxis.inputValue = platform::Input::GetAxisRaw("Mouse Y");
  orbit.horizontalAxis.inputValue = platform::Input::GetAxisRaw("Mouse X");
}

void CameraManager::Shake() { DefaultCameraShaker->GenerateImpulse(); }

void CameraManager::ChangeCameraUpdateMode(int m_UpdateMethod) { CameraBrain->SetUpdateMethod(m_UpdateMethod); }

// Writes the axis value, not its input, so the heading is set to X and not changed by X.
void CameraManager::CameraRotateTo(float X) { MainCamera->horizontalAxis.value = X; }

void CameraManager::BlendModeChange(const platform::BlendDefinition& Blend) { CameraBrain->SetDefaultBlend(Blend); }

void CameraUpdateChanger::ChangeCameraUpdateMode() {
  CameraManager::Instance()->ChangeCameraUpdateMode(m_UpdateMethod);
}

}  // namespace camera
