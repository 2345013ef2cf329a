#include "character/RagDoll.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Clock.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"

namespace character {

void RagDoll::OnFirstFrame() {
  time = platform::RandomRange(1.0f, 4.0f);
  animator_ = GetComponent<platform::Animator>();
}

void RagDoll::OnFrame() {
  counter += platform::Time::Delta();
  if (counter <= time) return;
  // Kept off every frame, in case something switches it back on.
  if (platform::Animator* animator = animator_.Get()) animator->SetEnabled(false);
}

}  // namespace character
