// The level selector: one level card at a time with left/right paging and
// page indicators; the unlocked cards' buttons start a mission.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

namespace platform {
class Button;
class GameObject;
class Slider;
class RichText;
}  // namespace platform

namespace ui {

class Level_Selector : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> Loading;
  // One button per card, in page order; their click actions call Levels(k).
  std::vector<platform::Ref<platform::Button>> Level;
  // Page indicators, one per card: the current card's white one is active;
  // a black one turns on for each card paged past to the right.
  std::vector<platform::Ref<platform::GameObject>> whiteImages;
  std::vector<platform::Ref<platform::GameObject>> blackImages;
  std::shared_ptr<platform::SceneLoad> operation;
  platform::Ref<platform::Slider> LoadingSlider;
  platform::Ref<platform::RichText> LoadingText;
  platform::Ref<platform::Button> rightBtn;
  platform::Ref<platform::Button> leftBtn;
  std::int32_t i = 0;

  // Locks every card, then opens cards 0 to "UnlockLevel".
  void OnFirstFrame() override;
  // Stores `mission` (and environment 1 for missions 1 and 9) and loads "Game Play".
  void Levels(int mission);
  void Right();
  void Left();
  void Back(std::string str);
  void Play(std::string str);
  void Music();
  platform::Routine LoadingScene(std::string scene);
};

}  // namespace ui
