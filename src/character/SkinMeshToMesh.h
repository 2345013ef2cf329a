// Freezes a skinned character into a static copy: bakes the current pose into
// a new object with a mesh renderer and filter, then removes itself.
#pragma once

#include "platform/scene/Component.h"

namespace platform {
class SkinnedMeshRenderer;
class MeshRenderer;
class MeshFilter;
}  // namespace platform

namespace character {

class SkinMeshToMesh : public platform::Behaviour {
 public:
  platform::Ref<platform::SkinnedMeshRenderer> skinmesh;
  platform::Ref<platform::MeshRenderer> mesh;
  platform::Ref<platform::MeshFilter> meshfilter;

  void Convert();
};

}  // namespace character
