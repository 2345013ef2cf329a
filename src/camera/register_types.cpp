/*
 * Binds the camera components, and the one enum they use, to the names that scene content and
 * event lists refer to. Fields are the values set in a scene; references that a component finds
 * for itself at run time, such as the `camera`, `gameManager` and `Controller` that CameraManager
 * fills in Init, have no entry.
 */
#include "camera/register_types.h"

#include "camera/CameraFocus.h"
#include "camera/CameraManager.h"
#include "camera/CameraTargetSetPlayer.h"
#include "camera/Fading.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/content/Registry.h"
#include "platform/ui/CanvasGroup.h"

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
  // The update method is stored in the component, so this operation needs no argument, unlike the
  // CameraManager operation of the same name, which takes the number from its caller.
  registry.Component<CameraUpdateChanger>("CameraUpdateChanger")
      .Field("m_UpdateMethod", &CameraUpdateChanger::m_UpdateMethod)
      .Op("ChangeCameraUpdateMode", &CameraUpdateChanger::ChangeCameraUpdateMode);
  // There is no operation to call, as binding starts when the component is enabled. Both flags are
  // read after the wait for the hub, so a change made before then still counts.
  registry.Component<CameraTargetSetPlayer>("CameraTargetSetPlayer")
      .Field("SetFollow", &CameraTargetSetPlayer::SetFollow)
      .Field("SetLookAt", &CameraTargetSetPlayer::SetLookAt);
  // Priority has to beat that of the rig's other active cameras for the shot to take the view.
  // Focus and FocusEnd are the only ways in for an event list; a shot with EndManually set needs
  // both.
  registry.Component<CameraFocus>("CameraFocus")
      .Field("FocusTimer", &CameraFocus::FocusTimer)
      .Field("Priority", &CameraFocus::Priority)
      .Field("BlendModeStart", &CameraFocus::BlendModeStart)
      .Field("BlendModeEnd", &CameraFocus::BlendModeEnd)
      .Field("OffControls", &CameraFocus::OffControls)
      .Field("OnControls", &CameraFocus::OnControls)
      .Field("StartDelay", &CameraFocus::StartDelay)
      .Field("StartEventDelay", &CameraFocus::StartEventDelay)
      .Field("EndEventDelay", &CameraFocus::EndEventDelay)
      .Field("EndManually", &CameraFocus::EndManually)
      .Field("VirtualCameraFocus", &CameraFocus::VirtualCameraFocus)
      .Field("FollowPlayer", &CameraFocus::FollowPlayer)
      .Field("LookAtPlayer", &CameraFocus::LookAtPlayer)
      .Field("DisableAtEnd", &CameraFocus::DisableAtEnd)
      .Field("On_VirtualCameraFocus_Start", &CameraFocus::On_VirtualCameraFocus_Start)
      .Field("On_VirtualCameraFocus_End", &CameraFocus::On_VirtualCameraFocus_End)
      .Op("Focus", &CameraFocus::Focus)
      .Op("FocusEnd", &CameraFocus::FocusEnd);
  // Content writes the mode as a word, while the fader uses its number as the end opacity:
  // "FadeIn" is 1 and ends opaque. The numbers therefore cannot be changed freely.
  registry.Enum<FadingMode>("FadingMode", {{"FadeOut", FadingMode::FadeOut}, {"FadeIn", FadingMode::FadeIn}});
  // DoFading takes three values, more than an event list passes: FadeCall carries them.
  registry.Component<Fading>("Fading")
      .Field("InitFromGameManager", &Fading::InitFromGameManager)
      .Field("Fader", &Fading::Fader)
      .Field("FadeOutOnLoad", &Fading::FadeOutOnLoad)
      .Field("OnFadeEnd", &Fading::OnFadeEnd)
      .Op("DoFadingDo", &Fading::DoFadingDo);
  // The three fields become the arguments of one DoFading call. Several of these components can
  // hold different settings for the same fader, and the latest call wins.
  registry.Component<FadeCall>("FadeCall")
      .Field("Mode", &FadeCall::Mode)
      .Field("Speed", &FadeCall::Speed)
      .Field("wait", &FadeCall::wait)
      .Op("Fade", &FadeCall::Fade);
}

}  // namespace camera
