#include "platform/register_types.h"

#include "platform/content/Registry.h"
#ifndef ZUMBREL_SKIP_PHYSICS
#include "platform/physics/PhysicsTypes.h"
#endif
#ifndef ZUMBREL_SKIP_NAVIGATION
#include "platform/navigation/NavigationTypes.h"
#endif
#ifndef ZUMBREL_SKIP_ANIMATION
#include "platform/animation/AnimationTypes.h"
#endif
#ifndef ZUMBREL_SKIP_PARTICLES
#include "platform/particles/ParticlesTypes.h"
#endif
#ifndef ZUMBREL_SKIP_AUDIO
#include "platform/audio/AudioTypes.h"
#endif
#ifndef ZUMBREL_SKIP_IK
#include "platform/ik/IkTypes.h"
#endif
#ifndef ZUMBREL_SKIP_INPUT
#include "platform/input/InputTypes.h"
#endif
#ifndef ZUMBREL_SKIP_CAMERA
#include "platform/camera/CameraTypes.h"
#endif
#ifndef ZUMBREL_SKIP_HUD
#include "platform/hud/HudTypes.h"
#endif
#ifndef ZUMBREL_SKIP_UI
#include "platform/ui/UiTypes.h"
#endif
#ifndef ZUMBREL_SKIP_TWEEN
#include "platform/tween/TweenTypes.h"
#endif
#ifndef ZUMBREL_SKIP_RENDER
#include "platform/render/RenderTypes.h"
#endif
#ifndef ZUMBREL_SKIP_VEHICLES
#include "platform/vehicles/VehiclesTypes.h"
#endif

namespace platform {

void register_types([[maybe_unused]] Registry& registry) {
#ifndef ZUMBREL_SKIP_PHYSICS
  RegisterPhysicsTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_NAVIGATION
  RegisterNavigationTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_ANIMATION
  RegisterAnimationTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_PARTICLES
  RegisterParticlesTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_AUDIO
  RegisterAudioTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_IK
  RegisterIkTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_INPUT
  RegisterInputTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_CAMERA
  RegisterCameraTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_HUD
  RegisterHudTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_UI
  RegisterUiTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_TWEEN
  RegisterTweenTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_RENDER
  RegisterRenderTypes(registry);
#endif
#ifndef ZUMBREL_SKIP_VEHICLES
  RegisterVehiclesTypes(registry);
#endif
}

}  // namespace platform
