#include "character/poses.h"

#include "platform/animation/Animator.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"

namespace character {

namespace {
// Random picks come from 1 to 11; pose 12 is only ever chosen in the scene.
constexpr int kFirstPose = 1;
constexpr int kPickEnd = 12;
constexpr int kLastPose = 12;
}  // namespace

void poses::OnFirstFrame() {
  if (pose < kFirstPose) pose = platform::RandomRange(kFirstPose, kPickEnd);
  if (pose > kLastPose) pose = platform::RandomRange(kFirstPose, kPickEnd);
  if (platform::Animator* animator = GetComponent<platform::Animator>()) animator->SetInteger("pose", pose);
}

}  // namespace character
