#include "triggers/MakeChildEvent.h"

namespace triggers {

void MakeChildEvent::OnTriggerEntered(platform::Collider& other) {
  ForEachMatchingTag(*this, TriggerTags, other, [this, &other] {
    other.Node().SetParent(&Node(), true);
    OnTriggerEnterEvent.Invoke();
  });
}

void MakeChildEvent::OnTriggerLeft(platform::Collider& other) {
  ForEachMatchingTag(*this, TriggerTags, other, [this, &other] {
    // Only what this carrier still holds is let go: a body that has meanwhile
    // entered another carrier stays with that one.
    if (other.Node().Parent() == &Node()) other.Node().SetParent(nullptr, true);
    OnTriggerExitEvent.Invoke();
  });
}

}  // namespace triggers
