/*
 * Turns SDL's window events and controller state into values for the named axes and buttons.
 * HandleEvent runs as events arrive and only gathers: held and tapped keys, pointer travel, and
 * which finger owns which touch control. Poll then writes that state to the feed, asks SDL for the
 * controllers' sticks and buttons directly, and empties what was gathered for one frame, namely
 * taps and look travel. Bindings are resolved to table indices beforehand, so polling looks up no
 * names. Touch supplies one layout for both drawing and hit testing.
 */
#include "platform/input/DeviceInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/prefs/PlayerSettings.h"

namespace platform {

namespace {
// Finger slots use -1 for nobody, so the mouse needs an id of its own.
constexpr long long kMouseFinger = -2;  // the mouse acting as a finger with --touch
constexpr float kLeftPart = 0.4f;       // of the screen's width, for the joystick

bool Inside(Vec2 p, const DeviceInput::TouchButton& b) { return glm::length(p - b.center) <= b.radius; }
}  // namespace

DeviceInput::TouchControls DeviceInput::Touch() const {
  TouchControls t;
  t.shown = mouseAsTouch_ || fingerSeen_;
  const Vec2 s = screen_;
  t.joystickHeld = joystick_.active;
  // At rest on a 1280x720 screen the base sits at (160, 560), since 40 + 80 * 1.5 = 160. Once
  // held, it moves to where the finger landed.
  t.joystickBase = joystick_.active ? joystick_.origin : Vec2(40 + kJoystickRadius * 1.5f, s.y - 40 - kJoystickRadius * 1.5f);
  t.knob = t.joystickBase;
  if (joystick_.active) {
    const Vec2 d = joystick_.at - joystick_.origin;
    const float len = glm::length(d);
    // Past the radius the offset keeps its direction and is cut to length: a drag of 200 points is
    // scaled by 80 / 200 and ends 80 from the base.
    t.knob += len > kJoystickRadius ? d * (kJoystickRadius / len) : d;
  }
  // The two buttons sit at the lower right in the thumb's reach, Jump the
  // larger, where a game's HUD puts its on-foot buttons.
  t.jump = {Vec2(s.x - 120, s.y - 120), 55, jumpFinger_ != -1};
  t.run = {Vec2(s.x - 250, s.y - 90), 45, runFinger_ != -1};
  // At 1280x720 the pad spans (640, 180) to (950, 680), which leaves the lower right to the
  // buttons.
  t.lookPadMin = Vec2(s.x * (kLeftPart + 0.1f), s.y * 0.25f);
  t.lookPadMax = Vec2(s.x - 330, s.y - 40);
  t.lookHeld = lookPad_.active;
  return t;
}

// Looks the fixed names up once and keeps their indices. A name that finds no room yields -1,
// which the feed ignores.
DeviceInput::DeviceInput(Input& input, const Bindings& bindings, LookSettings look) : input_(input), look_(look) {
  horizontal_ = input.AxisIndex("Horizontal");
  vertical_ = input.AxisIndex("Vertical");
  mouseX_ = input.AxisIndex("Mouse X");
  mouseY_ = input.AxisIndex("Mouse Y");
  throttle_ = input.AxisIndex("Throttle");
  brake_ = input.AxisIndex("Brake");
  jump_ = input.ButtonIndex("Jump");
  run_ = input.ButtonIndex("Run");
  action_ = input.ButtonIndex("Action");
  SetBindings(bindings);
  // Controllers plugged in before the window opened arrive as "added" events.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

DeviceInput::~DeviceInput() {
  // Handles must be closed while the controller subsystem is still running.
  for (const Controller& c : controllers_) SDL_GameControllerClose(c.handle);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Replaces the whole binding set and adds names the input table lacks. Key state is untouched, so
// a key held during the change acts under its new binding at the next poll.
void DeviceInput::SetBindings(const Bindings& bindings) {
  axes_.clear();
  buttons_.clear();
  padButtons_.clear();
  for (const auto& a : bindings.axes) axes_.push_back({input_.AxisIndex(a.axis), a.negative, a.positive});
  for (const auto& b : bindings.buttons) buttons_.push_back({input_.ButtonIndex(b.button), b.keys});
  for (const auto& p : bindings.pad) padButtons_.push_back({input_.ButtonIndex(p.button), p.padButtons});
}

void DeviceInput::Apply(const PlayerSettings& settings) {
  SetBindings(settings.bindings);
  look_.sensitivity = settings.lookSensitivity;
  look_.invertY = settings.invertY;
}

void DeviceInput::CapturePointer() {
  // A mouse acting as a finger needs its absolute position, which relative mode would take away.
  if (mouseAsTouch_) return;
  captured_ = true;
  SDL_SetRelativeMouseMode(SDL_TRUE);
}

// Clearing the finger ids also cuts off fingers still on the glass: their later moves match no
// owner and do nothing until they land again. Pointer capture is kept.
void DeviceInput::ReleaseAll() {
  held_.fill(false);
  tapped_.fill(false);
  mouseDelta_ = touchLook_ = Vec2(0);
  rightHeld_ = false;
  joystick_ = lookPad_ = {};
  joystickFinger_ = lookFinger_ = jumpFinger_ = runFinger_ = -1;
}

void DeviceInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int code = static_cast<int>(e.key.keysym.scancode);
      // Scancode 0 is SDL's unknown key, and the upper bound keeps the index inside the key
      // arrays.
      if (code <= 0 || code >= static_cast<int>(held_.size())) break;
      const bool down = e.type == SDL_KEYDOWN;
      // Key repeat sends more SDL_KEYDOWN events while the key is held; only the first counts as a
      // press.
      if (down && !held_[static_cast<std::size_t>(code)]) {
        tapped_[static_cast<std::size_t>(code)] = true;
        input_.ReportPress({RawPress::Device::Key, code});
      }
      held_[static_cast<std::size_t>(code)] = down;
      // The key state is already recorded above, so Escape also reaches whatever it is bound to.
      if (down && code == SDL_SCANCODE_ESCAPE && captured_) {
        captured_ = false;
        SDL_SetRelativeMouseMode(SDL_FALSE);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // SDL can also send mouse events made from touches; taking them would count one finger
      // twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (mouseAsTouch_) {
        if (e.motion.state & SDL_BUTTON_LMASK)
          FingerMove(kMouseFinger, Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                     Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
        break;
      }
      // Several motions can arrive between two polls, so travel is summed.
      if (rightHeld_ || captured_) mouseDelta_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (mouseAsTouch_ && e.button.button == SDL_BUTTON_LEFT) {
        FingerDown(kMouseFinger, Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      }
      if (e.button.button == SDL_BUTTON_RIGHT) rightHeld_ = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (mouseAsTouch_ && e.button.button == SDL_BUTTON_LEFT) FingerUp(kMouseFinger);
      if (e.button.button == SDL_BUTTON_RIGHT) rightHeld_ = false;
      break;
    case SDL_FINGERDOWN:
      // SDL gives finger positions as fractions of the window: (0.5, 0.5) at 1280x720 becomes
      // (640, 360).
      FingerDown(static_cast<long long>(e.tfinger.fingerId), Vec2(e.tfinger.x, e.tfinger.y) * screen_);
      break;
    case SDL_FINGERMOTION:
      FingerMove(static_cast<long long>(e.tfinger.fingerId), Vec2(e.tfinger.x, e.tfinger.y) * screen_,
                 Vec2(e.tfinger.dx, e.tfinger.dy) * screen_);
      break;
    case SDL_FINGERUP:
      FingerUp(static_cast<long long>(e.tfinger.fingerId));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // Only the raw press is passed on here; Poll reads the held state from SDL.
      input_.ReportPress({RawPress::Device::PadButton, static_cast<int>(e.cbutton.button)});
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL's "which" is a device index, while removal carries the instance
      // id, so the id is fetched and stored now.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        const int id = static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)));
        const bool known = std::any_of(controllers_.begin(), controllers_.end(), [&](const Controller& k) { return k.instance == id; });
        // Opening a controller that is already open returns the same handle with one more
        // reference; this close gives that reference back.
        if (known) SDL_GameControllerClose(c);
        else controllers_.push_back({c, id});
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (std::size_t i = 0; i < controllers_.size(); ++i)
        if (controllers_[i].instance == e.cdevice.which) {
          SDL_GameControllerClose(controllers_[i].handle);
          controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      break;
    default: break;
  }
}

// Assigns a landing finger to one control, which it keeps until it lifts, wherever it slides.
void DeviceInput::FingerDown(long long finger, Vec2 at) {
  if (finger != kMouseFinger) fingerSeen_ = true;
  // The buttons first; then the left two fifths of the screen hold the joystick; the rest looks.
  const TouchControls t = Touch();
  if (Inside(at, t.jump) || Inside(at, t.run)) {
    long long& held = Inside(at, t.jump) ? jumpFinger_ : runFinger_;
    // The first finger owns the button. A second one on it is swallowed and doesn't start a look
    // either.
    if (held == -1) held = finger;
    return;
  }
  if (at.x < screen_.x * kLeftPart) {
    if (joystick_.active) return;
    joystickFinger_ = finger;
    joystick_ = {true, at, at};
  } else {
    if (lookPad_.active) return;
    lookFinger_ = finger;
    lookPad_ = {true, at, at};
  }
}

// Moves from a finger that owns neither stick nor pad are dropped, so sliding off Jump doesn't
// turn the view.
void DeviceInput::FingerMove(long long finger, Vec2 at, Vec2 delta) {
  if (finger == joystickFinger_ && joystick_.active) joystick_.at = at;
  else if (finger == lookFinger_ && lookPad_.active) {
    lookPad_.at = at;
    touchLook_ += delta;
  }
}

void DeviceInput::FingerUp(long long finger) {
  if (finger == jumpFinger_) jumpFinger_ = -1;
  if (finger == runFinger_) runFinger_ = -1;
  if (finger == joystickFinger_) {
    joystick_ = {};
    joystickFinger_ = -1;
  }
  if (finger == lookFinger_) {
    lookPad_ = {};
    lookFinger_ = -1;
  }
}

float DeviceInput::Stick(int raw) const {
  const float v = Clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // Capped below 1 so that the division by 1 - dz can't hit zero.
  const float dz = Clamp(look_.deadZone, 0.0f, 0.95f);
  if (std::abs(v) <= dz) return 0;
  // Rescaled so that the edge of the dead zone is 0 and full travel is 1.
  return (v > 0 ? 1.0f : -1.0f) * (std::abs(v) - dz) / (1 - dz);
}

void DeviceInput::Poll(InputFeed& feed) {
  for (const AxisKeys& a : axes_) {
    // Opposite keys cancel to 0, and two keys for the same direction add up to 2, which the clamp
    // brings back to 1.
    float v = 0;
    for (int k : a.negative)
      if (held_[static_cast<std::size_t>(k)] || tapped_[static_cast<std::size_t>(k)]) v -= 1;
    for (int k : a.positive)
      if (held_[static_cast<std::size_t>(k)] || tapped_[static_cast<std::size_t>(k)]) v += 1;
    feed.SetAxis(a.axis, Clamp(v, -1.0f, 1.0f));
  }
  for (const ButtonKeys& b : buttons_)
    for (int k : b.keys)
      if (held_[static_cast<std::size_t>(k)] || tapped_[static_cast<std::size_t>(k)]) feed.HoldButton(b.button);
  // Cleared only after both loops, because one key may drive an axis and a button.
  tapped_.fill(false);

  // Looking: pixels of mouse (or look pad) travel this frame, scaled.
  const float ySign = look_.invertY ? -1.0f : 1.0f;
  // At sensitivity 1, 25 pixels give 2.5; look axes aren't limited to 1.
  const Vec2 look = (mouseDelta_ + touchLook_) * (look_.sensitivity / 10.0f);
  feed.SetAxis(mouseX_, look.x);
  feed.SetAxis(mouseY_, -look.y * ySign);  // screen y grows down; looking up is positive
  mouseDelta_ = touchLook_ = Vec2(0);

  if (joystick_.active) {
    const Vec2 d = (joystick_.at - joystick_.origin) / kJoystickRadius;
    const float len = glm::length(d);
    // Limits the length, not each component, so a diagonal push is no stronger than a straight
    // one; 40 points to the right give 0.5.
    const Vec2 v = len > 1 ? d / len : d;
    feed.SetAxis(horizontal_, v.x);
    feed.SetAxis(vertical_, -v.y);
  }

  if (jumpFinger_ != -1) feed.HoldButton(jump_);
  if (runFinger_ != -1) feed.HoldButton(run_);

  // Each controller writes the same axes, and the feed keeps the strongest value, so an idle pad
  // doesn't mute another.
  for (const Controller& c : controllers_) {
    feed.SetAxis(horizontal_, Stick(SDL_GameControllerGetAxis(c.handle, SDL_CONTROLLER_AXIS_LEFTX)));
    feed.SetAxis(vertical_, -Stick(SDL_GameControllerGetAxis(c.handle, SDL_CONTROLLER_AXIS_LEFTY)));
    auto pad = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c.handle, b) ? 1.0f : 0.0f; };
    feed.SetAxis(horizontal_, pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    feed.SetAxis(vertical_, pad(SDL_CONTROLLER_BUTTON_DPAD_UP) - pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    // A full push at sensitivity 1 gives 2 per poll, as much as 20 pixels of mouse travel.
    const float lookScale = look_.sensitivity * 2.0f;
    feed.SetAxis(mouseX_, Stick(SDL_GameControllerGetAxis(c.handle, SDL_CONTROLLER_AXIS_RIGHTX)) * lookScale);
    feed.SetAxis(mouseY_, -Stick(SDL_GameControllerGetAxis(c.handle, SDL_CONTROLLER_AXIS_RIGHTY)) * lookScale * ySign);
    const float throttle = Stick(SDL_GameControllerGetAxis(c.handle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    const float brake = Stick(SDL_GameControllerGetAxis(c.handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    feed.SetAxis(throttle_, throttle);
    feed.SetAxis(brake_, brake);
    // The vehicles drive on "Vertical": the triggers push it too.
    feed.SetAxis(vertical_, throttle - brake);
    for (const ButtonPads& b : padButtons_)
      for (int p : b.padButtons)
        if (SDL_GameControllerGetButton(c.handle, static_cast<SDL_GameControllerButton>(p))) feed.HoldButton(b.button);
  }
}

}  // namespace platform
