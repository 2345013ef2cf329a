// The input layer: named axes (raw values) and buttons (held, went down this
// frame, went up this frame), read once a frame from every input source.
//
// Names are kept in a small fixed table, so reading input never allocates;
// hot paths may look a name up once with AxisIndex/ButtonIndex and read by
// index. "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Jump" and "Run"
// always exist; any other name is added when a source or a caller names it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputSource.h"
#include "platform/input/ScriptedInput.h"

namespace platform {

// A key or game-controller button that went down, as its device reported
// it, whatever it is bound to: what a rebinding screen waits for.
struct RawPress {
  enum class Device : std::uint8_t { Key, PadButton };
  Device device = Device::Key;
  int code = 0;  // SDL scancode or SDL game-controller button
  friend bool operator==(const RawPress&, const RawPress&) = default;
};

class Input final : public Service {
 public:
  static constexpr int kMaxAxes = kMaxInputAxes;
  static constexpr int kMaxButtons = kMaxInputButtons;

  explicit Input(Engine& engine);
  void OnInput() override;

  // The running engine's input. Unknown names read as 0 / false.
  static float GetAxisRaw(std::string_view name);
  // No smoothing is applied: the same as GetAxisRaw.
  static float GetAxis(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  float AxisRaw(std::string_view name) const { return AxisRaw(FindAxis(name)); }
  bool Button(std::string_view name) const { return Button(FindButton(name)); }
  bool ButtonDown(std::string_view name) const { return ButtonDown(FindButton(name)); }
  bool ButtonUp(std::string_view name) const { return ButtonUp(FindButton(name)); }
  float AxisRaw(int axis) const { return axis >= 0 && axis < axisCount_ ? axes_[axis] : 0.0f; }
  bool Button(int button) const { return InButtons(button) && held_[button]; }
  bool ButtonDown(int button) const { return InButtons(button) && held_[button] && !wasHeld_[button]; }
  bool ButtonUp(int button) const { return InButtons(button) && !held_[button] && wasHeld_[button]; }

  // Index of a name, added when new; -1 (and one logged error) when the table is full.
  int AxisIndex(std::string_view name);
  int ButtonIndex(std::string_view name);
  // Index of a known name, or -1.
  int FindAxis(std::string_view name) const;
  int FindButton(std::string_view name) const;
  int AxisCount() const { return axisCount_; }
  int ButtonCount() const { return buttonCount_; }
  const std::string& AxisName(int axis) const { return axisNames_[axis]; }
  const std::string& ButtonName(int button) const { return buttonNames_[button]; }

  // A device saw a press (at any time); frames from the next input phase on
  // see it in Presses() for one frame. At most kMaxPresses a frame are kept.
  void ReportPress(RawPress press);
  const std::vector<RawPress>& Presses() const { return presses_; }
  static constexpr std::size_t kMaxPresses = 16;

  // The scripted source every engine has; tests and headless runs feed it.
  ScriptedInput& Script() { return script_; }
  // Further sources, polled after the script in the order added. Not owned.
  void AddSource(InputSource& source);
  void RemoveSource(InputSource& source);

 private:
  bool InButtons(int button) const { return button >= 0 && button < buttonCount_; }

  std::array<std::string, kMaxAxes> axisNames_;
  std::array<std::string, kMaxButtons> buttonNames_;
  int axisCount_ = 0;
  int buttonCount_ = 0;
  std::array<float, kMaxAxes> axes_{};
  std::array<bool, kMaxButtons> held_{};
  std::array<bool, kMaxButtons> wasHeld_{};
  bool reportedFull_ = false;
  ScriptedInput script_;
  std::vector<InputSource*> sources_;
  std::vector<RawPress> pending_;
  std::vector<RawPress> presses_;
};

}  // namespace platform
