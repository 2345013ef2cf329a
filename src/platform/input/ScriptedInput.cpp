/*
 * Feeds the engine axis values and held buttons that come from method calls or from a queue of
 * frames. Names are turned into indices when a call is made, and names without an index are
 * skipped, so Poll works on numbers alone. Each Poll stands for one frame: queued steps come first
 * while they last, then the live state set through SetAxis, Press, Release and Tap applies. The
 * two do not mix within a frame.
 */
#include "platform/input/ScriptedInput.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/input/Input.h"

namespace platform {

void ScriptedInput::SetAxis(std::string_view name, float value) {
  const int i = input_.AxisIndex(name);
  if (i < 0) return;
  axes_[i] = value;
}

void ScriptedInput::Press(std::string_view name) {
  const int i = input_.ButtonIndex(name);
  if (i < 0) return;
  // A second Press must not turn a 2 back into 1, or Release would take the press for an unseen
  // one and show it for another frame.
  if (!held_[i]) held_[i] = 1;
}

void ScriptedInput::Release(std::string_view name) {
  const int i = input_.ButtonIndex(name);
  if (i < 0) return;
  // A press that no frame has seen yet is kept for one frame.
  if (held_[i] == 1) oneFrame_[i] = 1;
  held_[i] = 0;
}

void ScriptedInput::Tap(std::string_view name) {
  const int i = input_.ButtonIndex(name);
  if (i < 0) return;
  oneFrame_[i] = 1;
}

// Touches the live state only; queued steps stay until they are played or ClearQueue drops them.
void ScriptedInput::Reset() {
  std::fill(axes_.begin(), axes_.end(), 0.0f);
  std::fill(held_.begin(), held_.end(), std::uint8_t{0});
  std::fill(oneFrame_.begin(), oneFrame_.end(), std::uint8_t{0});
}

void ScriptedInput::Queue(const Frame& frame) {
  if (frame.count <= 0) return;
  if (current_ == steps_.size()) ClearQueue();  // reuse the storage of played steps
  // A step owns a range in each of the two shared vectors, starting at their present ends. With 3
  // entries in stepAxes_ and two known axes in the frame, firstAxis is 3 and axisCount 2.
  Step step{stepAxes_.size(), 0, stepButtons_.size(), 0, frame.count};
  for (const auto& [name, value] : frame.axes) {
    const int i = input_.AxisIndex(name);
    if (i < 0) continue;
    stepAxes_.emplace_back(i, value);
    ++step.axisCount;
  }
  for (const auto& name : frame.buttons) {
    const int i = input_.ButtonIndex(name);
    if (i < 0) continue;
    stepButtons_.push_back(i);
    ++step.buttonCount;
  }
  steps_.push_back(step);
}

bool ScriptedInput::QueueScript(std::string_view json, std::string& error) {
  const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded()) {
    error = "input script: not valid JSON";
    return false;
  }
  if (!doc.is_array()) {
    error = "input script: expected an array of steps";
    return false;
  }
  // Steps are gathered here and queued after the last one has passed, so an error in a later step
  // leaves the queue as it was.
  std::vector<Frame> frames;
  for (std::size_t s = 0; s < doc.size(); ++s) {
    const auto& j = doc[s];
    const std::string where = "input script: step " + std::to_string(s) + ": ";
    if (!j.is_object()) {
      error = where + "expected an object";
      return false;
    }
    Frame f;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "frames") {
        // The unsigned test runs before the signed reads, so a number too large for int64 is
        // judged by its own value. The upper bound also keeps the later get<int> in range.
        if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > 1'000'000'000) ||
            it->get<std::int64_t>() < 1 || it->get<std::int64_t>() > 1'000'000'000) {
          error = where + "\"frames\" must be a whole number of at least 1";
          return false;
        }
        f.count = it->get<int>();
      } else if (it.key() == "axes") {
        if (!it->is_object()) {
          error = where + "\"axes\" must be an object of names and numbers";
          return false;
        }
        for (auto a = it->begin(); a != it->end(); ++a) {
          if (!a->is_number()) {
            error = where + "axis \"" + a.key() + "\" must be a number";
            return false;
          }
          // 1e39 would read as infinity.
          if (!(std::abs(a->get<double>()) <= std::numeric_limits<float>::max())) {
            error = where + "axis \"" + a.key() + "\" holds a number out of range";
            return false;
          }
          f.axes.emplace_back(a.key(), a->get<float>());
        }
      } else if (it.key() == "buttons") {
        if (!it->is_array()) {
          error = where + "\"buttons\" must be an array of names";
          return false;
        }
        for (const auto& b : *it) {
          if (!b.is_string()) {
            error = where + "\"buttons\" must be an array of names";
            return false;
          }
          f.buttons.push_back(b.get<std::string>());
        }
      } else {
        error = where + "unknown key \"" + it.key() + "\"; expected frames, axes or buttons";
        return false;
      }
    }
    frames.push_back(std::move(f));
  }
  for (const auto& f : frames) Queue(f);
  return true;
}

std::int64_t ScriptedInput::QueuedFrames() const {
  // Summed in 64 bits because a few long steps would overflow an int. With 10 frames played of a
  // 30-frame step and a 5-frame step behind it, the result is 35 - 10 = 25.
  std::int64_t n = 0;
  for (std::size_t s = current_; s < steps_.size(); ++s) n += steps_[s].frames;
  return n - usedOfCurrent_;
}

// Steps hold positions in stepAxes_ and stepButtons_, so all three vectors and both counters must
// be cleared together.
void ScriptedInput::ClearQueue() {
  steps_.clear();
  stepAxes_.clear();
  stepButtons_.clear();
  current_ = 0;
  usedOfCurrent_ = 0;
}

void ScriptedInput::Poll(InputFeed& feed) {
  if (current_ < steps_.size()) {
    const Step& step = steps_[current_];
    for (std::size_t k = 0; k < step.axisCount; ++k) {
      const auto& [axis, value] = stepAxes_[step.firstAxis + k];
      feed.SetAxis(axis, value);
    }
    for (std::size_t k = 0; k < step.buttonCount; ++k) feed.HoldButton(stepButtons_[step.firstButton + k]);
    // A step of 2 frames stays current after its first Poll and gives way to the next step on its
    // second.
    if (++usedOfCurrent_ >= step.frames) {
      ++current_;
      usedOfCurrent_ = 0;
    }
    // Leaving here keeps the live flags untouched: a Tap made while the queue plays shows in the
    // first frame after it.
    return;
  }
  for (std::size_t i = 0; i < axes_.size(); ++i)
    if (axes_[i] != 0.0f) feed.SetAxis(static_cast<int>(i), axes_[i]);
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (held_[i] || oneFrame_[i]) feed.HoldButton(static_cast<int>(i));
    if (held_[i]) held_[i] = 2;  // seen by a frame: a release now takes effect at once
    oneFrame_[i] = 0;
  }
}

}  // namespace platform
