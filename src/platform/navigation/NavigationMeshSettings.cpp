#include "platform/navigation/NavigationMeshSettings.h"

#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationService.h"

namespace platform {

NavMeshBuildSettings NavigationMeshSettings::BuildSettings() const {
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.minRegionArea = minRegionArea;
  return s;
}

// The service must exist before the scene goes live to hear about it.
void NavigationMeshSettings::OnCreated() { Engine::Current().GetService<NavigationService>(); }

}  // namespace platform
