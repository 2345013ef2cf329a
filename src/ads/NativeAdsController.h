// The medium-rectangle banner in place of the top banner while this
// component is enabled; the top banner of the stored kind comes back after.
#pragma once

#include "platform/scene/Component.h"

namespace ads {

class NativeAdsController : public platform::Behaviour {
 public:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace ads
