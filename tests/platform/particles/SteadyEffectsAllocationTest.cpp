// Steady play of the effect facilities allocates nothing: after a warm-up,
// frames that read scripted input, emit particles (bursts, single particles
// and emission over time), play one-shots and mix them make no heap allocation.
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "support/AllocationCounter.h"
#include "support/Testing.h"

namespace {

using namespace platform;

const char* kScene = R"({"scene": "Effects", "objects": [
  {"name": "Feet", "components": [
     {"type": "AudioSource", "fields": {"clip": "StepConcrete", "playOnAwake": false, "volume": 0.2}}]},
  {"name": "Tracks", "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 0, "startSpeed": 0,
     "startLifetime": 2, "maxParticles": 64, "simulationSpace": "World"}}]},
  {"name": "Dust", "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 0, "startLifetime": 0.5,
     "gravityModifier": 0.3, "maxParticles": 200}}]},
  {"name": "Smoke", "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 40, "maxParticles": 100,
     "looping": true, "duration": 1}}]}
]})";

// Every 12 frames, or when "Jump" goes down: a footprint, a dust burst and a step sound.
struct Stepper : Behaviour {
  AudioSource* feet = nullptr;
  ParticleSystem* tracks = nullptr;
  ParticleSystem* dust = nullptr;
  int frame = 0, steps = 0;
  std::vector<float> buffer = std::vector<float>(2 * 735);
  void OnFrame() override {
    if (++frame % 12 == 0 || Input::GetButtonDown("Jump")) {
      EmitParams p;
      p.position = Vec3(static_cast<float>(frame) * 0.1f, 0.0085f, Input::GetAxisRaw("Vertical"));
      p.rotation3D = Vec3(270, static_cast<float>(frame % 360), 0);
      tracks->Emit(p, 1);
      dust->Emit(30);
      feet->PlayOneShot(feet->clip, 0.5f);
      if (frame % 48 == 0) feet->Play();
      ++steps;
    }
    // What the device callback will do in the window build.
    Engine::Current().GetService<AudioMixer>().Mix(buffer.data(), 735, 44100, 2);
  }
};

TEST(SteadyEffects, ThousandFramesAllocateNothing) {
  testing_support::TestEngine t;
  t.Load(kScene);
  Input& input = t.engine().GetService<Input>();
  auto& stepper = t.engine().CreateObject("Stepper").AddComponent<Stepper>();
  stepper.feet = t.Object("Feet").GetComponent<AudioSource>();
  stepper.tracks = t.Object("Tracks").GetComponent<ParticleSystem>();
  stepper.dust = t.Object("Dust").GetComponent<ParticleSystem>();
  std::string error;
  ASSERT_TRUE(input.Script().QueueScript(R"([{"frames": 400, "axes": {"Vertical": 1}},
      {"frames": 1, "buttons": ["Jump"]}, {"frames": 300, "axes": {"Horizontal": -1}, "buttons": ["Run"]},
      {"frames": 1000}])",
                                         error))
      << error;
  t.Frames(300);  // warm-up: every pool and ring reaches its size
  const std::uint64_t playsBefore = t.engine().GetService<AudioMixer>().PlayCount();
  const int stepsBefore = stepper.steps;
  testing_support::StartCountingAllocations();
  t.Frames(1000);
  EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
  // The frames did real work.
  EXPECT_GT(stepper.steps - stepsBefore, 80);
  EXPECT_GT(t.engine().GetService<AudioMixer>().PlayCount() - playsBefore, 80u);
  EXPECT_GT(stepper.tracks->ParticleCount(), 0);
  EXPECT_GT(t.Object("Smoke").GetComponent<ParticleSystem>()->ParticleCount(), 20);
}

}  // namespace
