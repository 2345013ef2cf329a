// On the root of every humanoid a cutscene animates: hands the character's
// animated model to the timeline (its root animator stops, its foot IK goes
// off, the model is lifted out to world space) and takes it back, and while
// a cutscene plays keeps the root on the model so the character stays where
// the timeline left it.
//
// The pose of our humanoids is played by the root's animator through its
// avatar; the model's own animator names the same bones from the model
// down. During a cutscene the model's animator, when it has no controller of
// its own, plays the root's, so a timeline track bound to it plays the
// character's states.
#pragma once

#include <memory>

#include "platform/animation/AnimatorController.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class GrounderFullBodyBiped;
}  // namespace platform

namespace cutscenes {

class TimelineManager;

class TimelineHandler : public platform::Behaviour {
 public:
  platform::Ref<platform::Animator> m_Character;
  std::shared_ptr<const platform::AnimatorController> AnimatorController;
  platform::Ref<platform::Animator> m_Animator;
  platform::Ref<platform::GrounderFullBodyBiped> m_Grounder;
  platform::Ref<TimelineManager> m_TimelineManager;
  bool isInit = false;

  void Init();
  // True: the model to the timeline; false: back to the character.
  void IsTimeLine(bool timeline);

  void OnLateFrame() override;

 private:
  // The model's animator plays the root's controller for this cutscene.
  bool handedOver_ = false;
};

}  // namespace cutscenes
