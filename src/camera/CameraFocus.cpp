/*
 * Plays the shot as timed routines. Focus raises the camera and, unless EndManually is set, also
 * brings it down; with EndManually the first routine stops early and FocusEnd does the rest. Both
 * endings switch the camera off, wait EndEventDelay, fire the end list and then set the controls.
 */
#include "camera/CameraFocus.h"

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "core/IHudPanels.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"

namespace camera {

namespace {
void SetDefaultBlend(const platform::BlendDefinition& blend) { CameraManager::Instance()->CameraBrain->SetDefaultBlend(blend); }
}  // namespace

void CameraFocus::OnFirstFrame() {
  if (platform::VirtualCamera* cam = VirtualCameraFocus.Get()) cam->Owner().SetActive(false);
}

void CameraFocus::Focus() { StartRoutine(FocusRoutine()); }

void CameraFocus::FocusEnd() { StartRoutine(FocusEndRoutine()); }

void CameraFocus::SwitchCameraOff() {
  platform::VirtualCamera& cam = *VirtualCameraFocus;
  cam.Owner().SetActive(false);
  cam.SetPriority(0);
}

void CameraFocus::Controls(bool focus, bool control) {
  // A scene without a HUD or a hub still plays the shot; only what is there is switched.
  if (auto hud = core::IHudPanels::Instance()) hud->Focus(focus);
  if (auto hub = core::GameManager::Instance()) hub->SetControlls(control);
}

platform::Routine CameraFocus::FocusRoutine() {
  co_await platform::Seconds{StartDelay};
  // Set before the camera goes live, so that the move to it uses this blend.
  SetDefaultBlend(BlendModeStart);
  platform::VirtualCamera& cam = *VirtualCameraFocus;
  cam.Owner().SetActive(true);
  cam.SetPriority(Priority);
  if (FollowPlayer || LookAtPlayer) {
    platform::Transform& player = core::GameManager::Instance()->Player->Node();
    if (FollowPlayer) cam.SetFollow(&player);
    if (LookAtPlayer) cam.SetLookAt(&player);
  }
  // With OffControls true this is Controls(true, false): HUD focus on, input frozen.
  Controls(OffControls, !OffControls);
  co_await platform::Seconds{StartEventDelay};
  On_VirtualCameraFocus_Start.Invoke();
  co_await platform::Seconds{FocusTimer};
  // The waits add up: with no start delays and a FocusTimer of 5, the camera goes off about 5.1
  // seconds after Focus.
  SetDefaultBlend(BlendModeEnd);
  co_await platform::Seconds{0.1f};
  // The end blend is already in place here, which is why FocusEndRoutine does not set one.
  if (EndManually) co_return;
  SwitchCameraOff();
  co_await platform::Seconds{EndEventDelay};
  On_VirtualCameraFocus_End.Invoke();
  Controls(!OnControls, OnControls);
}

platform::Routine CameraFocus::FocusEndRoutine() {
  SwitchCameraOff();
  co_await platform::Seconds{EndEventDelay};
  On_VirtualCameraFocus_End.Invoke();
  Controls(!OnControls, OnControls);
  Owner().SetActive(!DisableAtEnd);
}

}  // namespace camera
