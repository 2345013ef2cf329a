#include "platform/routine/Routine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Guarded.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// Size classes of 64 bytes up to 4 KiB; larger frames use the heap directly.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;
struct FreeNode {
  FreeNode* next;
};
std::array<FreeNode*, kClasses> g_free{};

std::size_t ClassOf(std::size_t size) { return std::max<std::size_t>(1, (size + kClass - 1) / kClass); }

// An empty class is refilled with a batch of frames at once, so that a few
// more routines of one kind running together than ever before (both feet of
// two walkers waiting for their next step) take no new memory mid-play.
// Batches are never given back; the list of them keeps them reachable.
constexpr std::size_t kBatchBytes = 4096;
std::vector<void*>& Batches() {
  static std::vector<void*> batches;
  return batches;
}

void Refill(std::size_t c) {
  const std::size_t bytes = c * kClass;
  const std::size_t count = std::max<std::size_t>(1, kBatchBytes / bytes);
  auto* batch = static_cast<unsigned char*>(::operator new(count * bytes));
  Batches().push_back(batch);
  for (std::size_t i = count; i-- > 0;) {
    auto* n = reinterpret_cast<FreeNode*>(batch + i * bytes);
    n->next = g_free[c];
    g_free[c] = n;
  }
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (!g_free[c]) Refill(c);
  FreeNode* n = g_free[c];
  g_free[c] = n->next;
  return n;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c < kClasses) {
    auto* n = static_cast<FreeNode*>(p);
    n->next = g_free[c];
    g_free[c] = n;
    return;
  }
  ::operator delete(p);
}

namespace routine_detail {
double ScaledNow() { return Engine::Current().GetClock().ScaledTime(); }
std::uint64_t FrameNow() { return Engine::Current().GetClock().FrameCount(); }
}  // namespace routine_detail

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& e : entries_)
    if (e.handle) {
      e.handle.destroy();
      if (e.owner) --e.owner->routines_;
    }
  entries_.clear();
  live_ = 0;
  holes_ = 0;
}

bool RoutineScheduler::Step(Entry& e) {
  Routine::Handle h = e.handle;
  Behaviour* owner = e.owner;
  running_.push_back({h, false});
  h.resume();
  const bool stopped = running_.back().stopped;
  running_.pop_back();
  if (stopped) {
    // Stopped from inside its own step: it has suspended now, so it can go.
    h.destroy();
    return false;
  }
  if (h.promise().error) {
    Guarded([&] { std::rethrow_exception(h.promise().error); }, [&] { return "Routine on " + owner->Owner().Name(); });
    return false;
  }
  return !h.done();
}

void RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  // A routine of an inactive object never runs.
  if (!owner.Owner().ActiveInHierarchy()) {
    h.destroy();
    return;
  }
  entries_.push_back({h, &owner});
  ++owner.routines_;
  ++live_;
  const std::size_t index = entries_.size() - 1;
  Entry e = entries_[index];
  if (!Step(e) && entries_[index].handle == h) Finish(index);
}

void RoutineScheduler::Finish(std::size_t i) {
  Entry& e = entries_[i];
  if (!e.handle) return;
  bool inStep = false;
  for (auto& r : running_)
    if (r.handle == e.handle) r.stopped = inStep = true;  // Step destroys it once it suspends
  if (!inStep) e.handle.destroy();
  if (e.owner) --e.owner->routines_;
  e.handle = {};
  e.owner = nullptr;
  --live_;
  ++holes_;
}

void RoutineScheduler::StopAll(Behaviour& owner) {
  if (owner.routines_ == 0) return;
  // From the end, dropping the holes left there: a scene torn down last object
  // first then stops each owner's routines in constant time.
  for (std::size_t i = entries_.size(); i-- > 0 && owner.routines_ > 0;)
    if (entries_[i].owner == &owner) Finish(i);
  if (running_.empty() && !inRun_)
    while (!entries_.empty() && !entries_.back().handle) {
      entries_.pop_back();
      --holes_;
    }
}

void RoutineScheduler::Run(double now, std::uint64_t frame) {
  inRun_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{inRun_};
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry e = entries_[i];
    if (!e.handle) continue;
    auto& p = e.handle.promise();
    if (p.waitFrame >= frame) continue;  // began waiting this frame
    bool ready = false;
    switch (p.wait) {
      case WaitKind::Seconds: ready = now + 1e-9 >= p.wakeTime; break;
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Until: {
        if (!Guarded([&] { ready = p.predicate(p.predicateState); },
                     [&] { return "Routine on " + e.owner->Owner().Name(); })) {
          Finish(i);
          continue;
        }
        break;
      }
      default: ready = true; break;
    }
    if (!ready) continue;
    const bool alive = Step(e);
    if (!alive && entries_[i].handle == e.handle) Finish(i);
  }
  // Finished routines leave holes; clearing them keeps the list within its reserve.
  if (holes_ > 64 || (holes_ > 0 && entries_.size() == entries_.capacity())) {
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    holes_ = 0;
  }
}

}  // namespace platform
