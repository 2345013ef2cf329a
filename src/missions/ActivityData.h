// One mission entry of the activity manager: the number it answers to and its activity.
#pragma once

#include <cstdint>

#include "platform/object/Object.h"

namespace missions {

class Activity;

struct ActivityData {
  std::int32_t LevelIndex = 0;
  platform::Ref<Activity> m_Activity;
};

}  // namespace missions
