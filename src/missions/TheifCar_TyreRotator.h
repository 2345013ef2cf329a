// A marker on a thief car's tyre; the vehicle controller spins the wheels.
#pragma once

#include "platform/scene/Component.h"

namespace missions {

class TheifCar_TyreRotator : public platform::Behaviour {};

}  // namespace missions
