// The ad test panel: one dropdown per kind of ad, a developer-options
// dropdown, the build's name, and a counter of test analytics hits.
#pragma once

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Dropdown;
class Text;
}  // namespace platform

namespace ads {

class Demo : public platform::Behaviour {
 public:
  platform::Ref<platform::Dropdown> IndividualDropDown;
  platform::Ref<platform::Dropdown> InHouseDropDown;
  platform::Ref<platform::Dropdown> BannerDropDown;
  platform::Ref<platform::Dropdown> RewardedvideoDropDown;
  platform::Ref<platform::Dropdown> DevOpsDropDown;
  platform::Ref<platform::Text> BuildName;
  int counter = 0;

  void OnFirstFrame() override;
  void LogScreen();
  void DropDownForIndividualAds();
  void DropDownForBanners();
  void DropDownForRewardedvideos();
  void DropDownForDevOps();
};

}  // namespace ads
