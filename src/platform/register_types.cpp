/*
 * Passes one registry to the registration function of each subsystem in turn, physics first and
 * timeline last, so a single call from startup code covers them all. It keeps no state of its own
 * and does not look at what the subsystems register.
 */
#include "platform/register_types.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/camera/CameraTypes.h"
#include "platform/content/Registry.h"
#include "platform/hud/HudTypes.h"
#include "platform/ik/IkTypes.h"
#include "platform/input/InputTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/particles/ParticlesTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/timeline/TimelineTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehiclesTypes.h"

namespace platform {

// A subsystem added to the engine needs both its include above and a call in this list.
void register_types(Registry& registry) {
  RegisterPhysicsTypes(registry);
  RegisterNavigationTypes(registry);
  RegisterAnimationTypes(registry);
  RegisterParticlesTypes(registry);
  RegisterAudioTypes(registry);
  RegisterIkTypes(registry);
  RegisterInputTypes(registry);
  RegisterCameraTypes(registry);
  RegisterHudTypes(registry);
  RegisterUiTypes(registry);
  RegisterTweenTypes(registry);
  RegisterRenderTypes(registry);
  RegisterVehiclesTypes(registry);
  RegisterTimelineTypes(registry);
}

}  // namespace platform
