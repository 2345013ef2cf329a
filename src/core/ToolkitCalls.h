// The trigger toolkit (animation-event tables, bone followers) lies above the
// character layer, so the character's actions reach its components the way an
// event list does: by the type and operation names content knows them by.
#pragma once

#include <string_view>

#include "platform/events/EventList.h"

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace core {

// Runs the content operation `operation` of `target`'s registered type with
// `arg`; false when the type has no operation of that name taking such an
// argument (nothing is called then).
bool CallOperation(platform::Component& target, std::string_view operation, const platform::EventArg& arg);

// The first component on `object` whose registered type (or a base of it) is
// named `typeName`; null when there is none or no type of that name exists.
platform::Component* FindComponentNamed(const platform::GameObject& object, std::string_view typeName);

}  // namespace core
