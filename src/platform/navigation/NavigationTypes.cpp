/*
 * Ties the navigation components to names in a content registry, pairing each string with a member
 * pointer and, for the mesh settings, a range. The strings are separate from the C++ names, so
 * renaming a member leaves its registered name as it was.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/content/Registry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationMeshSettings.h"
#include "platform/navigation/NavigationStatic.h"

namespace platform {

void RegisterNavigationTypes(Registry& registry) {
  // The box is a record rather than a component: it exists only as an element of the boxes list
  // registered next.
  registry.Record<NavBox>("NavBox").Field("center", &NavBox::center).Field("size", &NavBox::size);
  registry.Component<NavigationStatic>("NavigationStatic")
      .Field("boxes", &NavigationStatic::boxes)
      .Field("walkable", &NavigationStatic::walkable);
  // Both cell sizes and the agent height start at kNavMinCell instead of 0, since a voxel grid
  // needs cells of some size; radius, climb and region area may be 0.
  registry.Component<NavigationMeshSettings>("NavigationMeshSettings")
      .Field("agentRadius", &NavigationMeshSettings::agentRadius, {0, kNavMaxAgent})
      .Field("agentHeight", &NavigationMeshSettings::agentHeight, {kNavMinCell, kNavMaxAgent})
      .Field("agentMaxClimb", &NavigationMeshSettings::agentMaxClimb, {0, kNavMaxAgent})
      .Field("agentMaxSlope", &NavigationMeshSettings::agentMaxSlope, {0, 90})
      .Field("cellSize", &NavigationMeshSettings::cellSize, {kNavMinCell, kNavMaxCell})
      .Field("cellHeight", &NavigationMeshSettings::cellHeight, {kNavMinCell, kNavMaxCell})
      .Field("minRegionArea", &NavigationMeshSettings::minRegionArea, {0, kNavMaxRegionArea});
  // No ranges are given for the agent's numbers here, so code reading them cannot count on limits
  // from this registration.
  registry.Component<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("separationWeight", &NavMeshAgent::separationWeight)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace platform
