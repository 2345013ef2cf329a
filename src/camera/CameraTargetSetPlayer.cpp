/*
 * Waits frame by frame for the hub, then goes from its player to the CharacterController and on to
 * the model in m_Character. If a link is absent, the routine ends with the camera's targets
 * unchanged, and the next attempt comes with the next enable.
 */
#include "camera/CameraTargetSetPlayer.h"

#include "character/CharacterController.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"

namespace camera {

platform::Routine CameraTargetSetPlayer::Bind() {
  while (!core::GameManager::Instance()) co_await platform::NextFrame{};
  auto* cam = GetComponent<platform::VirtualCamera>();
  platform::Animator* player = core::GameManager::Instance()->Player.Get();
  auto* character = player ? player->GetComponent<character::CharacterController>() : nullptr;
  platform::Animator* model = character ? character->m_Character.Get() : nullptr;
  if (!cam || !model) co_return;
  if (SetFollow) cam->SetFollow(&model->Node());
  if (SetLookAt) cam->SetLookAt(&model->Node());
}

}  // namespace camera
