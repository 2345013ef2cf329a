/*
 * Turns clip weights into SetTarget calls on the bound controller. A clip is marked as done only
 * after its target is handed over, so one that had to be passed over is looked at again on the
 * next frame.
 */
#include "character/AIControlMixerBehaviour.h"

#include "character/AIControlBehaviour.h"
#include "character/AIController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/GameObject.h"

namespace character {

namespace {
// The weight must be above this, not equal: in a cross-blend at 0.5 and 0.5 neither clip acts, at
// 0.4 and 0.6 the second does.
constexpr float kActiveWeight = 0.5f;
}

void AIControlMixerBehaviour::ProcessFrame(platform::Object* playerData, std::span<const AIControlInput> inputs) {
  auto* controller = dynamic_cast<AIController*>(playerData);
  if (!controller) return;
  for (const AIControlInput& input : inputs) {
    AIControlBehaviour* clip = input.behaviour;
    if (!clip || input.weight <= kActiveWeight || clip->destinationSet) continue;
    platform::Transform* destination = clip->destination.Get();
    if (!destination) continue;
    // An agent off the mesh could not take the destination; the clip tries again next frame.
    const platform::NavMeshAgent* agent = controller->Owner().GetComponentInChildren<platform::NavMeshAgent>();
    if (!agent || !agent->IsOnNavMesh()) continue;
    controller->SetTarget(destination);
    clip->destinationSet = true;
  }
}

}  // namespace character
