#include "platform/events/EventList.h"

#include "platform/content/Registry.h"
#include "platform/log/Guarded.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// "UIManager.Skip on HUD": the operation as content names it, and the object it ran on.
std::string CallName(const Object& target, const OperationInfo& op) {
  std::string name;
  if (const auto* c = dynamic_cast<const Component*>(&target)) {
    if (c->Type()) name = c->Type()->name + ".";
    name += op.name + " on " + c->Owner().Name();
  } else {
    name = op.name + " on " + target.DisplayName();
  }
  return name;
}
// How deep lists are nested in one another right now; true while a refused
// invoke unwinds the lists nested in the outermost one.
int g_depth = 0;
bool g_unwinding = false;
}  // namespace

void EventList::Invoke() const {
  if (g_depth >= kMaxDepth) {
    LogError("Event list " + (name_.empty() ? std::string("(unnamed)") : name_) + " would nest more than " +
             std::to_string(kMaxDepth) + " lists deep: the call is refused");
    g_unwinding = true;
    return;
  }
  const int depth = ++g_depth;
  struct Depth {
    ~Depth() {
      if (--g_depth == 0) g_unwinding = false;
    }
  } depthGuard;
  // After each entry: inside the outermost list a refusal ends this list; the outermost one goes on.
  const auto unwound = [depth] {
    if (!g_unwinding) return false;
    if (depth > 1) return true;
    g_unwinding = false;
    return false;
  };
  // Nested invokes chain their flags, so the outer one learns of a death too.
  bool alive = true;
  bool* const outer = alive_;
  alive_ = &alive;
  struct Restore {
    const EventList* list;
    bool* outer;
    bool* alive;
    ~Restore() {
      if (*alive) list->alive_ = outer;
      else if (outer) *outer = false;
    }
  } restore{this, outer, &alive};
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const EventCall& call = calls_[i];
    Object* target = handles::Resolve(call.target);
    const OperationInfo* op = call.operation;
    if (!target || !op) continue;
    const ObjectId targetId = call.target;
    Guarded([&] { op->invoke(*target, call.arg, op->fn.get()); },
            [&] {
              // The call may have destroyed its target, or this list with its owner.
              const Object* still = handles::Resolve(targetId);
              return "Event call " + (still ? CallName(*still, *op) : op->name);
            });
    if (!alive || unwound()) return;
  }
  const std::uint32_t clears = clears_;
  // Listeners added during the pass wait for the next one.
  const std::size_t n = listeners_.size();
  for (std::size_t i = 0; i < n && i < listeners_.size() && clears == clears_; ++i) {
    Guarded(
        [&] {
          // Copy: a listener may remove itself.
          const Listener fn = listeners_[i].fn;
          fn();
        },
        [] { return std::string("Event listener"); });
    if (!alive || unwound()) return;
  }
}

int EventList::AddListener(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void EventList::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  ++clears_;
}

void EventList::RemoveAllListeners() {
  listeners_.clear();
  ++clears_;
}

}  // namespace platform
