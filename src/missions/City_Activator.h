// Switches an environment on as soon as it is created.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace missions {

class City_Activator : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> Env;

  void OnCreated() override { Env->SetActive(true); }
};

}  // namespace missions
