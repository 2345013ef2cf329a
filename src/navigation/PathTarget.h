// Marks a destination of the guide line: the objective shown is the first
// active one found. It holds nothing and does nothing.
#pragma once

#include "platform/scene/Component.h"

namespace navigation {

class PathTarget : public platform::Behaviour {};

}  // namespace navigation
