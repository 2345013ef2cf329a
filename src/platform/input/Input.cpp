/*
 * Keeps the per-frame input state that the rest of the program reads by name or index. Once a
 * frame OnInput publishes the reported presses, saves the held buttons as last frame's, clears the
 * slots and lets the script and then the added sources refill them through an InputFeed. Down and
 * up edges come from comparing the two held arrays.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace platform {

void InputFeed::SetAxis(int axis, float value) {
  // NaN and infinity are dropped, since an infinite value would beat every other source.
  if (axis < 0 || axis >= axisCount_ || !std::isfinite(value)) return;
  // On equal strength the earlier writer stays: 1 followed by -1 remains 1.
  if (std::fabs(value) > std::fabs(axes_[axis])) axes_[axis] = value;
}

void InputFeed::HoldButton(int button) {
  if (button >= 0 && button < buttonCount_) held_[button] = true;
}

Input::Input(Engine& /*engine*/) : script_(*this) {
  for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) AxisIndex(name);
  for (const char* name : {"Jump", "Run"}) ButtonIndex(name);
  pending_.reserve(kMaxPresses);
  presses_.reserve(kMaxPresses);
}

void Input::ReportPress(RawPress press) {
  if (pending_.size() < kMaxPresses) pending_.push_back(press);
}

void Input::OnInput() {
  // Swapping hands over the presses and keeps both reserved buffers in use.
  presses_.swap(pending_);
  pending_.clear();
  // Must come before held_ is cleared, or ButtonUp and ButtonDown would lose last frame's state.
  wasHeld_ = held_;
  axes_.fill(0.0f);
  held_.fill(false);
  // The feed copies the counts, so a name added during polling can be written only from the next
  // frame.
  InputFeed feed(axes_.data(), held_.data(), axisCount_, buttonCount_);
  script_.Poll(feed);
  for (InputSource* source : sources_) source->Poll(feed);
}

namespace {
template <std::size_t N>
int FindName(const std::array<std::string, N>& names, int count, std::string_view name) {
  for (int i = 0; i < count; ++i)
    if (names[i] == name) return i;
  return -1;
}

// The index of `name`, added when new; -1 with one logged error once the table is full.
template <std::size_t N>
int AddName(std::array<std::string, N>& names, int& count, std::string_view name, const char* kind, const char* kinds,
            bool& reportedFull) {
  if (const int i = FindName(names, count, name); i >= 0) return i;
  if (count == static_cast<int>(N)) {
    if (!reportedFull)
      LogError("Input: no room for " + std::string(kind) + " \"" + std::string(name) + "\"; at most " +
               std::to_string(N) + " " + kinds);
    reportedFull = true;
    return -1;
  }
  // Entries are only appended, so an index stays valid once given out.
  names[static_cast<std::size_t>(count)] = name;
  return count++;
}
}  // namespace

int Input::FindAxis(std::string_view name) const { return FindName(axisNames_, axisCount_, name); }
int Input::FindButton(std::string_view name) const { return FindName(buttonNames_, buttonCount_, name); }
int Input::AxisIndex(std::string_view name) {
  return AddName(axisNames_, axisCount_, name, "axis", "axes", reportedFull_);
}
int Input::ButtonIndex(std::string_view name) {
  return AddName(buttonNames_, buttonCount_, name, "button", "buttons", reportedFull_);
}

void Input::AddSource(InputSource& source) {
  // A source added twice is still polled once.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void Input::RemoveSource(InputSource& source) { std::erase(sources_, &source); }

float Input::GetAxisRaw(std::string_view name) { return Engine::Current().GetService<Input>().AxisRaw(name); }
float Input::GetAxis(std::string_view name) { return GetAxisRaw(name); }
bool Input::GetButton(std::string_view name) { return Engine::Current().GetService<Input>().Button(name); }
bool Input::GetButtonDown(std::string_view name) { return Engine::Current().GetService<Input>().ButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return Engine::Current().GetService<Input>().ButtonUp(name); }

}  // namespace platform
