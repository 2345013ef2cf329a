// The ad and analytics objects live from the splash on, across every scene
// load, one of each: the first to be created claims `instance` and is kept;
// a later one (a scene that carries it again) destroys its object at once.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/object/Object.h"
#include "platform/scene/GameObject.h"

namespace ads {

// True when `self` is (now) the one kept; false when its object was destroyed.
template <class T>
bool KeepSingle(platform::Ref<T>& instance, T& self) {
  if (instance && instance.Get() != &self) {
    platform::DestroyImmediate(self.Owner());
    return false;
  }
  platform::KeepAcrossLoads(self.Owner());
  instance = &self;
  return true;
}

}  // namespace ads
