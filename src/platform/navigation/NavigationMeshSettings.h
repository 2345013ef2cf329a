// A scene's navigation mesh settings: the agent size and the voxel size the
// mesh is built with when the scene goes live. Without one the defaults of
// NavMeshBuildSettings apply.
#pragma once

#include "platform/navigation/NavMesh.h"
#include "platform/scene/Component.h"

namespace platform {

class NavigationMeshSettings : public Behaviour {
 public:
  float agentRadius = NavMeshBuildSettings{}.agentRadius;
  float agentHeight = NavMeshBuildSettings{}.agentHeight;
  float agentMaxClimb = NavMeshBuildSettings{}.agentMaxClimb;
  float agentMaxSlope = NavMeshBuildSettings{}.agentMaxSlope;
  float cellSize = NavMeshBuildSettings{}.cellSize;
  float cellHeight = NavMeshBuildSettings{}.cellHeight;
  float minRegionArea = NavMeshBuildSettings{}.minRegionArea;

  NavMeshBuildSettings BuildSettings() const;
  void OnCreated() override;
};

}  // namespace platform
