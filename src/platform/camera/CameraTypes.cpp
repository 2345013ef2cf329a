/*
 * Describes the camera enums, records and components to the content registry, pairing names with
 * C++ members and methods. Enums and records come first, then the components that use them. A
 * member left out here, such as a brain's blend state, is not registered as a field. The names are
 * plain strings, so renaming a C++ member does not rename its entry.
 */
#include "platform/camera/CameraTypes.h"

#include "platform/camera/BlendDefinition.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraAxis.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CurveKeyCodec.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/content/Registry.h"

namespace platform {

void RegisterCameraTypes(Registry& registry) {
  registry.Enum<BlendStyle>("BlendStyle", {{"Cut", BlendStyle::Cut},
                                           {"EaseInOut", BlendStyle::EaseInOut},
                                           {"EaseIn", BlendStyle::EaseIn},
                                           {"EaseOut", BlendStyle::EaseOut},
                                           {"HardIn", BlendStyle::HardIn},
                                           {"HardOut", BlendStyle::HardOut},
                                           {"Linear", BlendStyle::Linear},
                                           {"Custom", BlendStyle::Custom}});
  // BlendCurve's interpolation field below uses this enum.
  registry.Enum<CurveInterpolation>("CurveInterpolation",
                                    {{"Linear", CurveInterpolation::Linear}, {"Hermite", CurveInterpolation::Hermite}});
  // Manual is listed too: a brain in that mode is skipped by both rig phases and composes through
  // the ManualUpdate op registered below.
  registry.Enum<CameraUpdateMethod>("CameraUpdateMethod", {{"PhysicsStep", CameraUpdateMethod::PhysicsStep},
                                                           {"LateUpdate", CameraUpdateMethod::LateUpdate},
                                                           {"SmartUpdate", CameraUpdateMethod::SmartUpdate},
                                                           {"Manual", CameraUpdateMethod::Manual}});
  registry.Enum<FollowSpace>("FollowSpace", {{"Target", FollowSpace::Target},
                                             {"TargetHeading", FollowSpace::TargetHeading},
                                             {"World", FollowSpace::World}});

  // The codec for CurveKey reads arrays itself and looks this record up for the object form,
  // failing if it is not registered. The array [0.5, 1] sets time to 0.5 and value to 1 and leaves
  // both tangents as they were.
  registry.Record<CurveKey>("CurveKey")
      .Field("time", &CurveKey::time)
      .Field("value", &CurveKey::value)
      .Field("inTangent", &CurveKey::inTangent)
      .Field("outTangent", &CurveKey::outTangent);
  registry.Record<BlendCurve>("BlendCurve")
      .Field("keys", &BlendCurve::keys)
      .Field("interpolation", &BlendCurve::interpolation);
  // A brain's defaultBlend has this type; StartBlend copies it, so changing the field later does
  // not alter a blend in progress.
  registry.Record<BlendDefinition>("BlendDefinition")
      .Field("style", &BlendDefinition::style)
      .Field("duration", &BlendDefinition::duration)
      .Field("customCurve", &BlendDefinition::customCurve);
  // The axis's speed is left out because it is running state that Update carries from one call to
  // the next for its ramps.
  registry.Record<CameraAxis>("CameraAxis")
      .Field("value", &CameraAxis::value)
      .Field("inputValue", &CameraAxis::inputValue)
      .Field("inputAxisName", &CameraAxis::inputAxisName)
      .Field("maxSpeed", &CameraAxis::maxSpeed)
      .Field("accelTime", &CameraAxis::accelTime)
      .Field("decelTime", &CameraAxis::decelTime)
      .Field("invert", &CameraAxis::invert)
      .Field("minValue", &CameraAxis::minValue)
      .Field("maxValue", &CameraAxis::maxValue)
      .Field("wrap", &CameraAxis::wrap);
  registry.Record<OrbitRig>("OrbitRig").Field("height", &OrbitRig::height).Field("radius", &OrbitRig::radius);

  // On an object that also has a brain, fieldOfView lasts only until the brain next writes its
  // pose, which overwrites it.
  registry.Component<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip);
  // The updateMethod field takes the enum, while the SetUpdateMethod op takes a number and ignores
  // those outside 0..3. ClearOverride does nothing when no override is set.
  registry.Component<CameraBrain>("CameraBrain")
      .Field("defaultBlend", &CameraBrain::defaultBlend)
      .Field("updateMethod", &CameraBrain::updateMethod)
      .Field("impulseGain", &CameraBrain::impulseGain)
      .Op("ManualUpdate", &CameraBrain::ManualUpdate)
      .Op("SetUpdateMethod", &CameraBrain::SetUpdateMethod)
      .Op("ClearOverride", &CameraBrain::ClearOverride);
  // The rig reads priority afresh at each choice, so a change counts from the next Compose. For
  // smart updates it watches follow, and lookAt only when follow is empty.
  registry.Component<VirtualCamera>("VirtualCamera")
      .Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("followSpace", &VirtualCamera::followSpace)
      .Field("followDamping", &VirtualCamera::followDamping)
      .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
      .Field("aimDamping", &VirtualCamera::aimDamping)
      .Op("SetPriority", &VirtualCamera::SetPriority)
      .Op("SetFollow", &VirtualCamera::SetFollow)
      .Op("SetLookAt", &VirtualCamera::SetLookAt)
      .Op("SetFieldOfView", &VirtualCamera::SetFieldOfView)
      .Op("Snap", &VirtualCamera::Snap);
  // Only the orbit's own fields are listed; shared ones such as priority and follow are registered
  // on VirtualCamera, named here as the base.
  registry.Component<OrbitCamera>("OrbitCamera")
      .Base<VirtualCamera>()
      .Field("horizontalAxis", &OrbitCamera::horizontalAxis)
      .Field("verticalAxis", &OrbitCamera::verticalAxis)
      .Field("topRig", &OrbitCamera::topRig)
      .Field("middleRig", &OrbitCamera::middleRig)
      .Field("bottomRig", &OrbitCamera::bottomRig);
  // Frequency is the one field here given bounds. Both ops send the impulse from the node's
  // position along defaultVelocity, the second scaling it by force.
  registry.Component<ImpulseSource>("ImpulseSource")
      .Field("amplitude", &ImpulseSource::amplitude)
      .Field("frequency", &ImpulseSource::frequency, {0, ImpulseSource::kMostFrequency})
      .Field("duration", &ImpulseSource::duration)
      .Field("attackTime", &ImpulseSource::attackTime)
      .Field("decayTime", &ImpulseSource::decayTime)
      .Field("dissipationDistance", &ImpulseSource::dissipationDistance)
      .Field("defaultVelocity", &ImpulseSource::defaultVelocity)
      .Field("seed", &ImpulseSource::seed)
      .Op("GenerateImpulse", &ImpulseSource::GenerateImpulse)
      .Op("GenerateImpulseWithForce", &ImpulseSource::GenerateImpulseWithForce);
}

}  // namespace platform
