// Marks an object as a follower of the guide line; it holds nothing and does nothing.
#pragma once

#include "platform/scene/Component.h"

namespace navigation {

class PathFollow : public platform::Behaviour {};

}  // namespace navigation
