// The window's input devices as one input source: the keyboard through the
// player's bindings, the mouse for looking (while the right button is held,
// or after a click captured the pointer), game controllers (left stick
// and d-pad move, right stick looks, the buttons as the bindings say
// (south jumps, east runs, west and north are the action button by
// default), triggers are throttle and brake; plugged in and out while
// playing, with a dead zone), and touch: the touch controls are a joystick on
// the left part of the screen (it starts where the finger lands), a look pad
// on the right part and the Jump and Run buttons at the lower right. The
// window hands it SDL's events; the input service polls it once a frame.
#pragma once

#include <array>
#include <vector>

#include "platform/input/Bindings.h"
#include "platform/input/InputSource.h"
#include "platform/math/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class Input;
struct PlayerSettings;

struct LookSettings {
  float sensitivity = 1;  // mouse: axis units per 10 pixels
  bool invertY = false;
  float deadZone = 0.2f;  // stick travel ignored around the centre
};

class DeviceInput final : public InputSource {
 public:
  DeviceInput(Input& input, const Bindings& bindings, LookSettings look = {});
  ~DeviceInput() override;
  DeviceInput(const DeviceInput&) = delete;
  DeviceInput& operator=(const DeviceInput&) = delete;

  void SetBindings(const Bindings& bindings);
  void SetLook(const LookSettings& look) { look_ = look; }
  // The player's bindings, look sensitivity and invert Y (the dead zone stays).
  void Apply(const PlayerSettings& settings);
  // The window's size in points, for touch positions (SDL gives fractions).
  void SetScreenSize(Vec2 size) { screen_ = size; }
  // --touch: the mouse acts as a finger, so the touch controls can be tried.
  void SetMouseAsTouch(bool on) { mouseAsTouch_ = on; }
  // Whether the mouse is captured for looking (a click on no widget
  // captures, Escape frees it).
  bool PointerCaptured() const { return captured_; }
  void CapturePointer();

  // Everything the window receives; events of no interest are ignored.
  void HandleEvent(const SDL_Event& event);
  // Forget held keys and deltas (the window lost focus).
  void ReleaseAll();
  void Poll(InputFeed& feed) override;

  int ControllerCount() const { return static_cast<int>(controllers_.size()); }
  // Where the touch joystick and look pad are held.
  struct TouchStick {
    bool active = false;
    Vec2 origin{0}, at{0};
  };
  const TouchStick& Joystick() const { return joystick_; }
  const TouchStick& LookPad() const { return lookPad_; }
  static constexpr float kJoystickRadius = 80;  // points of travel for a full push

  // The touch controls as they are to be drawn, in points: shown with
  // --touch and from the first finger on.
  struct TouchButton {
    Vec2 center{0};
    float radius = 0;
    bool held = false;
  };
  struct TouchControls {
    bool shown = false;
    Vec2 joystickBase{0};  // where the joystick rests, or where its finger landed
    Vec2 knob{0};          // follows the finger, at most kJoystickRadius from the base
    bool joystickHeld = false;
    Vec2 lookPadMin{0}, lookPadMax{0};
    bool lookHeld = false;
    TouchButton jump, run;
  };
  TouchControls Touch() const;

 private:
  struct AxisKeys {
    int axis;
    std::vector<int> negative, positive;
  };
  struct ButtonKeys {
    int button;
    std::vector<int> keys;
  };
  struct ButtonPads {
    int button;
    std::vector<int> padButtons;
  };
  struct Controller {
    _SDL_GameController* handle;
    int instance;
  };
  float Stick(int raw) const;
  void FingerDown(long long finger, Vec2 at);
  void FingerMove(long long finger, Vec2 at, Vec2 delta);
  void FingerUp(long long finger);

  Input& input_;
  LookSettings look_;
  std::vector<AxisKeys> axes_;
  std::vector<ButtonKeys> buttons_;
  std::vector<ButtonPads> padButtons_;
  std::array<bool, 512> held_{};
  std::array<bool, 512> tapped_{};  // went down since the last poll
  std::vector<Controller> controllers_;
  Vec2 mouseDelta_{0};
  Vec2 touchLook_{0};
  bool rightHeld_ = false;
  bool captured_ = false;
  bool mouseAsTouch_ = false;
  Vec2 screen_{1280, 720};
  TouchStick joystick_, lookPad_;
  long long joystickFinger_ = -1, lookFinger_ = -1, jumpFinger_ = -1, runFinger_ = -1;
  bool fingerSeen_ = false;
  int horizontal_, vertical_, mouseX_, mouseY_, jump_, run_, action_, throttle_, brake_;
};

}  // namespace platform
