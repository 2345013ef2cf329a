// A top banner of the stored kind while this component is enabled.
#pragma once

#include "platform/scene/Component.h"

namespace ads {

class admobbanner : public platform::Behaviour {
 public:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace ads
