/*
 * Destroys the whole owning object, not just this component, on creation.
 */
#include "triggers/Destroy.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace triggers {

void Destroy::OnCreated() { platform::Destroy(Owner()); }

}  // namespace triggers
