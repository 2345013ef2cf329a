/*
 * Ties the HUD components' registry names to their C++ members, so that content can address them
 * by string.
 */
#include "platform/hud/HudTypes.h"

#include "platform/camera/Camera.h"
#include "platform/content/Registry.h"
#include "platform/hud/HudMarker.h"
#include "platform/hud/HudMarkerSystem.h"
#include "platform/ui/Sprites.h"

namespace platform {

void RegisterHudTypes(Registry& registry) {
  // The screen size is not a field here: the system reads it from the settings when created.
  registry.Component<HudMarkerSystem>("HudMarkerSystem")
      .Field("playerCamera", &HudMarkerSystem::playerCamera)
      .Field("playerNode", &HudMarkerSystem::playerNode)
      .Field("edgeMargin", &HudMarkerSystem::edgeMargin)
      .Op("SetPlayerCamera", &HudMarkerSystem::SetPlayerCamera)
      .Op("SetPlayerNode", &HudMarkerSystem::SetPlayerNode);
  // Only the authored values are listed, since the view is recomputed by projection. The check
  // adds icon problems to the caller's list.
  registry.Component<HudMarker>("HudMarker")
      .Field("icon", &HudMarker::icon)
      .Field("showOnScreen", &HudMarker::showOnScreen)
      .Field("showOffScreen", &HudMarker::showOffScreen)
      .Field("showDistance", &HudMarker::showDistance)
      .Field("distanceSuffix", &HudMarker::distanceSuffix)
      .Field("worldOffset", &HudMarker::worldOffset)
      .Check([](const HudMarker& m, std::vector<std::string>& problems) { CheckSprite(m.icon, "icon", problems); });
}

}  // namespace platform
