/*
 * Passes this node and a non-null target to the core align helper.
 */
#include "triggers/Align.h"

#include "core/ASMethods.h"

namespace triggers {

void Align::AlignTransform(platform::Transform* t) {
  if (t) core::ASMethods::Align(Node(), *t);
}

}  // namespace triggers
