/*
 * Registers the guide line's component types with the content registry, with the settings of
 * PathManager and the operations that can be called on it by name.
 */
#include "navigation/register_types.h"

#include "navigation/Curve.h"
#include "navigation/PathFollow.h"
#include "navigation/PathManager.h"
#include "navigation/PathTarget.h"
#include "platform/content/Registry.h"

namespace navigation {

void register_types(platform::Registry& registry) {
  // Only the AssignPath without arguments is registered, and the cast selects it; the overload
  // taking two transforms stays callable from C++ alone. Working state such as corners and
  // canFindPath is left out too.
  registry.Component<PathManager>("PathManager")
      .Field("m_PlayerNode", &PathManager::m_PlayerNode)
      .Field("m_TargetNode", &PathManager::m_TargetNode)
      .Field("pathOffset", &PathManager::pathOffset)
      .Field("pathWidth", &PathManager::pathWidth)
      .Field("pathTime", &PathManager::pathTime)
      .Field("pathAlpha", &PathManager::pathAlpha)
      .Field("followSpeed", &PathManager::followSpeed)
      .Field("GradientColor", &PathManager::GradientColor)
      .Field("pathMaterial", &PathManager::pathMaterial)
      .Field("textreMode", &PathManager::textreMode)
      .Field("hasFollowTrail", &PathManager::hasFollowTrail)
      .Field("followObject", &PathManager::followObject)
      .Op("InitPath", &PathManager::InitPath)
      .Op("AssignPath", static_cast<void (PathManager::*)()>(&PathManager::AssignPath))
      .Op("FindPath", &PathManager::FindPath)
      .Op("DeletePath", &PathManager::DeletePath);
  registry.Component<PathTarget>("PathTarget");
  registry.Component<PathFollow>("PathFollow");
  // The points are the one thing a Curve holds, so they are its only field.
  registry.Component<Curve>("Curve").Field("points", &Curve::points);
}

}  // namespace navigation
