// Where input comes from: a source (scripted, keyboard, mouse, gamepad,
// touch) writes axis values and held buttons into the frame's feed when the
// input service polls it.
#pragma once

namespace platform {

// Sizes of the input's name tables; fixed so that reading input never allocates.
inline constexpr int kMaxInputAxes = 32;
inline constexpr int kMaxInputButtons = 32;

// The slots a source writes during one poll. Axes and buttons are indices
// from Input::AxisIndex / Input::ButtonIndex.
class InputFeed {
 public:
  InputFeed(float* axes, bool* held, int axisCount, int buttonCount)
      : axes_(axes), held_(held), axisCount_(axisCount), buttonCount_(buttonCount) {}

  // When several sources move one axis, the value farthest from zero wins,
  // so a resting gamepad does not cancel a pressed key.
  void SetAxis(int axis, float value);
  // A button held by any source is held.
  void HoldButton(int button);

 private:
  float* axes_;
  bool* held_;
  int axisCount_;
  int buttonCount_;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Once a frame, in the engine's input phase. A source that saw a press and
  // its release between two polls reports the button held for one poll, so
  // no press is lost.
  virtual void Poll(InputFeed& feed) = 0;
};

}  // namespace platform
