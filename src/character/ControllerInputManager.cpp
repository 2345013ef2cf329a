#include "character/ControllerInputManager.h"

#include "character/CharacterController.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace character {

namespace {
// The node whose heading makes the controls camera-relative. The camera rig's
// brain sits on the main camera, so until the game's camera manager is wired
// in here the main camera's own node stands for it.
// The camera rig's brain sits on the rendering camera; its node is the view the
// stick is relative to. Found through the rig itself, so the character needs
// no camera manager.
platform::Transform* FindCameraNode() {
  platform::CameraBrain* brain = platform::FindFirstActive<platform::CameraBrain>();
  return brain ? &brain->Node() : nullptr;
}
}  // namespace

void ControllerInputManager::TickUpdate() { InputHandler(); }

void ControllerInputManager::OnFirstFrame() {
  scenePosition_ = Node().Position();
  sceneRotation_ = Node().Rotation();
  Init();
}

bool ControllerInputManager::OnFellOutOfWorld() {
  platform::Transform& node = Node();
  if (const platform::Transform* start = restart_.Get()) node.SetPositionAndRotation(start->Position(), start->Rotation());
  else node.SetPositionAndRotation(scenePosition_, sceneRotation_);
  if (auto* body = GetComponent<platform::Rigidbody>()) {
    body->SetVelocity(platform::Vec3(0));
    body->SetAngularVelocity(platform::Vec3(0));
  }
  return true;
}

void ControllerInputManager::Init() {
  if (platform::Transform* cam = FindCameraNode()) {
    m_Cam = cam;
  } else {
    platform::LogWarning(
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
        "camera-relative controls.",
        Owner().Name());
  }
  m_Character = Owner().GetComponent<CharacterController>();
}

void ControllerInputManager::InputHandler() {
  CharacterController& character = *m_Character;
  if (!CanControl) {
    character.Move(platform::Vec3(0), false);
    return;
  }
  const float h = platform::Input::GetAxisRaw("Horizontal");
  const float v = platform::Input::GetAxisRaw("Vertical");
  if (!m_Jump) m_Jump = platform::Input::GetButtonDown("Jump");
  if (platform::Transform* cam = m_Cam.Get()) {
    const platform::Vec3 f = cam->Forward();
    m_CamForward = platform::SafeNormalize(platform::Vec3(f.x, 0, f.z));
    m_Move = v * m_CamForward + h * cam->Right();
  } else {
    m_Move = v * platform::Vec3(0, 0, 1) + h * platform::Vec3(1, 0, 0);
  }
  if (platform::Input::GetButtonDown("Run")) m_Run = !m_Run;
  m_Move *= m_Run ? 1.0f : 0.5f;
  character.Move(m_Move, m_Jump);
  m_Jump = false;
}

}  // namespace character
