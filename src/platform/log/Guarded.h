// The engine's one guarded call, for every place that calls out to code it
// does not own (moments, routine steps, event-list entries, physics and
// animation callbacks): an exception of any type escaping `call` becomes one
// logged error "<who> failed: <what>" and the caller goes on with its next
// callback.
//
//   Guarded([&] { b.OnFrame(); }, [&] { return "Frame of " + b.Owner().Name(); });
//
// `who` is asked only after a failure, so a call that succeeds builds no
// text; it is also the place to check whether the failed call destroyed what
// it would name.
#pragma once

#include <exception>
#include <string_view>
#include <utility>

namespace platform {

// Logs "<who> failed: <what>", or "<who> failed" when `what` is null.
void LogFailure(std::string_view who, const char* what);

// True when `call` returned normally.
template <class Call, class Who>
bool Guarded(Call&& call, Who&& who) {
  try {
    std::forward<Call>(call)();
    return true;
  } catch (const std::exception& e) {
    LogFailure(who(), e.what());
  } catch (...) {
    LogFailure(who(), nullptr);
  }
  return false;
}

}  // namespace platform
