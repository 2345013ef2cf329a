// The footstep effects of one humanoid: takes the steps its feet report,
// lets one through per wait period, probes what lies under the foot and
// leaves a footprint and dust, or a splash, with a matching step sound.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class ParticleSystem;
}

namespace character {

class StepTrigger;

class StepsManager : public platform::Behaviour {
 public:
  platform::Ref<platform::ParticleSystem> Tracks;
  platform::Ref<platform::ParticleSystem> Dust;
  platform::Ref<platform::ParticleSystem> WaterSplash;
  float StepsVolume = 0.2f;
  float waitforNextStep = 0.2f;
  int DustParticles = 30;
  platform::LayerMask GroundLayer;
  platform::LayerMask WaterMask;
  platform::Vec3 Scale{1, 1, 1};
  std::vector<const platform::AudioClip*> clips;
  std::vector<const platform::AudioClip*> WaterClips;
  float trackOffset = 0.0085f;
  bool waitrack = false;
  bool active = true;

  void EnterStep(StepTrigger& foot, float wait);
  platform::Routine WaitForStep(float seconds);
  void EnableSteps(bool value);

  void OnEnabled() override;

 private:
  // A template emitter (an inactive object) is swapped for a live copy under this node.
  void MakeLive(platform::Ref<platform::ParticleSystem>& emitter, bool scaled);
};

}  // namespace character
