// Ad offers for configured actions (buttons, event lists).
#pragma once

#include "platform/scene/Component.h"

namespace ads {

class ShowAds : public platform::Behaviour {
 public:
  void RewardedVideo();
  void OnEnle();
  void AdmobAd();
};

}  // namespace ads
