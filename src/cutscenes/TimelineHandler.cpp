#include "cutscenes/TimelineHandler.h"

#include "core/ASMethods.h"
#include "cutscenes/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/ik/GrounderFullBodyBiped.h"
#include "platform/scene/GameObject.h"

namespace cutscenes {

void TimelineHandler::Init() {
  m_Animator = GetComponent<platform::Animator>();
  AnimatorController = m_Animator ? m_Animator->Controller() : nullptr;
  m_Grounder = GetComponent<platform::GrounderFullBodyBiped>();
  m_TimelineManager = TimelineManager::Instance().Get();
  isInit = true;
}

void TimelineHandler::IsTimeLine(bool timeline) {
  if (!isInit) Init();
  platform::Animator* model = m_Character.Get();
  if (platform::Animator* root = m_Animator.Get()) {
    root->SetController(timeline ? nullptr : AnimatorController);
    // A model whose animator has a controller of its own plays that; one
    // posed by the root's controller takes that over for the cutscene.
    if (timeline && model && model != root && AnimatorController && !model->Controller()) {
      model->SetController(AnimatorController);
      handedOver_ = true;
    } else if (!timeline && handedOver_) {
      if (model) model->SetController(std::shared_ptr<const platform::AnimatorController>());
      handedOver_ = false;
    }
  }
  // The foot IK rides on the model; while the model is lifted out it is
  // found there, so it comes back on at the end.
  platform::GrounderFullBodyBiped* grounder = Owner().GetComponentInChildren<platform::GrounderFullBodyBiped>();
  if (!grounder && model) grounder = model->Owner().GetComponentInChildren<platform::GrounderFullBodyBiped>();
  m_Grounder = grounder;
  if (grounder) grounder->SetEnabled(!timeline);
  if (!model) return;
  platform::Transform& node = model->Node();
  if (timeline && node.Parent()) {
    node.SetParent(nullptr, true);
    return;
  }
  Owner().SetActive(false);
  node.SetParent(&Node(), true);
  Owner().SetActive(true);
}

void TimelineHandler::OnLateFrame() {
  if (!isInit) return;
  platform::Animator* model = m_Character.Get();
  if (!model) return;
  const TimelineManager* manager = TimelineManager::Instance().Get();
  const bool playing = manager && manager->IsTimelinePlaying;
  platform::Transform& node = model->Node();
  if (playing) core::ASMethods::Align(Node(), node);
  if (node.Parent() != &Node() && !playing) {
    node.SetLocalPosition(platform::Vec3(0));
    const platform::Quat q = node.LocalRotation();
    node.SetLocalRotation(platform::Quat(q.w, q.x, 0, q.z));
  }
}

}  // namespace cutscenes
