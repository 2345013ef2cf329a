// Timed routines: C++20 coroutines owned by a behaviour.
//
//   platform::Routine Blink(Light& l) {
//     for (;;) { l.Toggle(); co_await platform::Seconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));
//
// A routine runs at once up to its first wait. `Seconds{t}` resumes in the
// first frame whose scaled time has advanced by at least t (never the same
// frame), `NextFrame{}` in the next frame, `Until{pred}` in the first frame
// where pred() holds; all after that frame's frame moments. Deactivating or
// destroying the owner's object ends its routines; disabling the owner does not.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace platform {

class Behaviour;

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, Until, Routine };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;        // scaled time at which a Seconds wait ends
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    bool (*predicate)(const void*) = nullptr;
    const void* predicateState = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Coroutine frames come from a free list, so starting routines in steady play does not allocate.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace routine_detail {
double ScaledNow();
std::uint64_t FrameNow();
}  // namespace routine_detail

struct Seconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.wakeTime = routine_detail::ScaledNow() + static_cast<double>(seconds);
    p.waitFrame = routine_detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().waitFrame = routine_detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

template <class Pred>
struct Until {
  Pred pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.waitFrame = routine_detail::FrameNow();
    p.predicate = [](const void* s) { return static_cast<bool>((*static_cast<const Pred*>(s))()); };
    p.predicateState = &pred;
  }
  void await_resume() const noexcept {}
};
template <class Pred>
Until(Pred) -> Until<Pred>;

// Runs every live routine once a frame.
class RoutineScheduler {
 public:
  // Room for the routines of a busy scene, so starting one in play does not allocate.
  RoutineScheduler() { entries_.reserve(256); running_.reserve(16); }
  ~RoutineScheduler();
  // Adopts the routine and runs it up to its first wait.
  void Start(Behaviour& owner, Routine routine);
  void StopAll(Behaviour& owner);
  void Run(double scaledNow, std::uint64_t frame);
  std::size_t Count() const { return live_; }
  void Clear();

 private:
  struct Entry {
    Routine::Handle handle;
    Behaviour* owner;
  };
  bool Step(Entry& e);  // false when the routine ended
  void Finish(std::size_t index);
  std::vector<Entry> entries_;
  std::size_t live_ = 0;
  std::size_t holes_ = 0;
  struct Running {
    Routine::Handle handle;
    bool stopped;  // stopped from inside its own step (or a nested one)
  };
  std::vector<Running> running_;  // routines being resumed now, innermost last
  bool inRun_ = false;            // Run walks entries_ by index: no entry may move
};

}  // namespace platform
