// The player's input: reads the touch-controls axes and buttons once a frame,
// turns them into a camera-relative move for the character, and can freeze
// the player through CanControl.
#pragma once

#include "core/IPlayerControl.h"
#include "core/UpdateOptimizer.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace character {

class CharacterController;

class ControllerInputManager : public core::TickedByHub<platform::Behaviour>, public core::IPlayerControl {
 public:
  bool CanControl = true;
  platform::Ref<CharacterController> m_Character;
  platform::Ref<platform::Transform> m_Cam;
  platform::Vec3 m_CamForward{0};
  platform::Vec3 m_Move{0};
  bool m_Jump = false;
  bool m_Run = false;

  void TickUpdate() override;
  void SetCanControl(bool value) override { CanControl = value; }
  bool HasControl() const override { return CanControl; }
  void Init();
  void InputHandler();

  void OnFirstFrame() override;

  // Where the player is put back after falling off the world: the running
  // mission's start node once one is given, else where the scene placed him.
  void SetRestartPoint(platform::Transform* start) override { restart_ = start; }
  bool OnFellOutOfWorld() override;

 private:
  platform::Ref<platform::Transform> restart_;
  platform::Vec3 scenePosition_{0};
  platform::Quat sceneRotation_{1, 0, 0, 0};
};

}  // namespace character
