// The window's devices feeding the named axes and buttons: keys through the
// bindings, mouse look, touch sticks, and a game controller (SDL's virtual
// joystick stands in for a real one).
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "support/Testing.h"

using namespace platform;

namespace {

// Everything else stays zero, the repeat flag included, so a second press of a held key has to be
// recognised without that flag.
SDL_Event Key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

// SDL_Event is a union, so only the member that belongs to the type is filled. Positions are
// pixels with y growing downwards, and the held-button mask of a motion stays zero.
SDL_Event Mouse(Uint32 type, int x, int y, int dx = 0, int dy = 0, Uint8 button = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
  } else {
    e.button.x = x, e.button.y = y, e.button.button = button;
  }
  return e;
}

// SDL gives finger positions and movements as fractions of the window, not pixels. The id ties a
// finger's down, motion and up together.
SDL_Event Finger(Uint32 type, float x, float y, float dx = 0, float dy = 0, SDL_FingerID id = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x, e.tfinger.y = y, e.tfinger.dx = dx, e.tfinger.dy = dy;
  return e;
}

// Members are built in the order written: the engine, the input service taken from it, then the
// devices that feed that service.
struct Devices : ::testing::Test {
  testing_support::TestEngine t;
  Input& input = t.engine().GetService<Input>();
  DeviceInput devices{input, Bindings::Defaults()};
  void SetUp() override {
    input.AddSource(devices);
    t.Load(R"({"scene": "Empty", "objects": []})");
  }
  // The devices object is destroyed before the engine, so it has to leave the input's list of
  // sources first.
  void TearDown() override { input.RemoveSource(devices); }
  void Frame() { t.Frames(1); }
};

}  // namespace

TEST_F(Devices, KeysMoveTheAxesAndHoldTheButtonsTheyAreBoundTo) {
  struct Case {
    std::vector<SDL_Scancode> held;
    float horizontal, vertical;
    bool jump, run;
  };
  const Case cases[] = {
      {{SDL_SCANCODE_D}, 1, 0, false, false},
      {{SDL_SCANCODE_LEFT}, -1, 0, false, false},
      {{SDL_SCANCODE_W, SDL_SCANCODE_UP}, 0, 1, false, false},  // two keys for one side still read 1
      {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0, false, false},    // opposite keys cancel
      {{SDL_SCANCODE_S, SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT}, 0, -1, true, true},
  };
  // All keys of a case go down before one frame runs, so they are seen together. Releasing them
  // and running another frame gives the next case a neutral start.
  for (const Case& c : cases) {
    for (SDL_Scancode k : c.held) devices.HandleEvent(Key(k, true));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    EXPECT_EQ(Input::GetButton("Jump"), c.jump);
    EXPECT_EQ(Input::GetButton("Run"), c.run);
    for (SDL_Scancode k : c.held) devices.HandleEvent(Key(k, false));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_FALSE(Input::GetButton("Jump"));
  }
}

TEST_F(Devices, EscapeGoesBackAndPausesEnterPressesAndEveryPressIsReportedAsItIs) {
  devices.HandleEvent(Key(SDL_SCANCODE_ESCAPE, true));
  devices.HandleEvent(Key(SDL_SCANCODE_RETURN, true));
  devices.HandleEvent(Key(SDL_SCANCODE_ESCAPE, true));  // a key's repeat is not a new press
  Frame();
  // Escape is bound to both actions, so one press must raise both in the same frame.
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  EXPECT_TRUE(Input::GetButtonDown("Pause"));
  EXPECT_TRUE(Input::GetButtonDown("Submit"));
  // Three events leave two presses, in the order they arrived.
  EXPECT_EQ(input.Presses(), (std::vector<RawPress>{{RawPress::Device::Key, SDL_SCANCODE_ESCAPE},
                                                    {RawPress::Device::Key, SDL_SCANCODE_RETURN}}));
  Frame();
  EXPECT_TRUE(input.Presses().empty()) << "each press is seen by one frame";
}

TEST_F(Devices, AKeyPressedAndReleasedBetweenTwoFramesStillCountsOnce) {
  devices.HandleEvent(Key(SDL_SCANCODE_SPACE, true));
  devices.HandleEvent(Key(SDL_SCANCODE_SPACE, false));
  // By now the key is already up. Reading only the held state at the frame would miss the press,
  // so it has to be remembered until a frame has seen it.
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  Frame();
  EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(Devices, ThePlayersBindingsReplaceTheDefaultOnesTheyName) {
  Bindings b = Bindings::Defaults();
  std::string error;
  // The file names only Jump, so its key list replaces the default one and the rest of the
  // bindings stay.
  ASSERT_TRUE(ApplyBindings(nlohmann::json::parse(R"({"buttons": {"Jump": ["J"]}})"), "b.json", b, error)) << error;
  devices.SetBindings(b);
  devices.HandleEvent(Key(SDL_SCANCODE_SPACE, true));
  Frame();
  EXPECT_FALSE(Input::GetButton("Jump"));
  // Space is still held here, so Jump comes from J alone.
  devices.HandleEvent(Key(SDL_SCANCODE_J, true));
  devices.HandleEvent(Key(SDL_SCANCODE_D, true));
  Frame();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1) << "bindings the file does not name stay";
}

TEST_F(Devices, TheMouseLooksOnlyWhileTheRightButtonIsHeldOrThePointerIsCaptured) {
  // No button is held, so the 30 px of movement must not turn the view.
  devices.HandleEvent(Mouse(SDL_MOUSEMOTION, 100, 100, 30, -20));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);
  devices.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, 0, 0, SDL_BUTTON_RIGHT));
  devices.HandleEvent(Mouse(SDL_MOUSEMOTION, 130, 80, 30, -20));
  Frame();
  // 30 px read as 3, a tenth per pixel. The vertical movement of -20 reads +2, because SDL counts
  // y downwards.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 3);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 2) << "moving the mouse up looks up";
  // Movement belongs to a single frame. The button is still held, but without new motion the axis
  // returns to 0.
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0) << "a still mouse does not turn";
  devices.SetLook({2, true, 0.2f});
  // The right button is still held. 10 px up would read 1, doubled by the sensitivity and negated
  // by the inversion: -2.
  devices.HandleEvent(Mouse(SDL_MOUSEMOTION, 130, 80, 0, -10));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -2) << "inverted, twice as sensitive";
}

TEST_F(Devices, ATouchOnTheLeftIsAJoystickAndOnTheRightALookPad) {
  // Fractions are turned into pixels with this size, so the drags below depend on it.
  devices.SetScreenSize(Vec2(1000, 500));
  devices.HandleEvent(Finger(SDL_FINGERDOWN, 0.2f, 0.8f, 0, 0, 1));
  // From (200, 400) the finger goes 40 px right and 80 px up, about 89 px in all and past the
  // stick's edge. The reading is cut to length 1 but keeps its direction, so vertical is larger.
  devices.HandleEvent(Finger(SDL_FINGERMOTION, 0.2f + 40.0f / 1000, 0.8f - 80.0f / 500, 0, 0, 1));
  devices.HandleEvent(Finger(SDL_FINGERDOWN, 0.7f, 0.5f, 0, 0, 2));
  // Two fingers work at once, told apart by id. 0.02 of 1000 px is 20 px, which reads 2, the same
  // tenth per pixel as the mouse.
  devices.HandleEvent(Finger(SDL_FINGERMOTION, 0.72f, 0.5f, 0.02f, 0, 2));
  Frame();
  const float h = Input::GetAxisRaw("Horizontal"), v = Input::GetAxisRaw("Vertical");
  EXPECT_NEAR(std::sqrt(h * h + v * v), 1.0f, 1e-4f) << "pushed past its edge, the stick reads full";
  EXPECT_GT(v, h);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 2);
  // The lift goes by finger id, not by where it happens. Finger 2 stays down but does not move, so
  // the look axis falls to 0 as well.
  devices.HandleEvent(Finger(SDL_FINGERUP, 0.3f, 0.7f, 0, 0, 1));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);
}

TEST_F(Devices, TheTouchControlsShowFromTheFirstFingerAndTheKnobFollowsItWithinTheBase) {
  devices.SetScreenSize(Vec2(1280, 720));
  EXPECT_FALSE(devices.Touch().shown) << "a desktop player without --touch sees no touch controls";
  // A copy of the resting layout, kept to compare with after the finger is lifted.
  const DeviceInput::TouchControls rest = devices.Touch();
  EXPECT_EQ(rest.knob, rest.joystickBase);
  EXPECT_LT(rest.joystickBase.x, 1280 * 0.4f);
  EXPECT_GT(rest.joystickBase.y, 720 / 2) << "the joystick rests at the lower left";

  const Vec2 down(300, 500);
  devices.HandleEvent(Finger(SDL_FINGERDOWN, down.x / 1280, down.y / 720, 0, 0, 3));
  EXPECT_TRUE(devices.Touch().shown);
  // The base moves to the finger, so touching down alone does not push the stick.
  EXPECT_NEAR(glm::length(devices.Touch().joystickBase - down), 0, 1e-3f) << "the joystick starts where the finger lands";
  struct Case {
    Vec2 finger, knob;
  };
  // The first finger is 30 right and 40 up, 50 px from the base. The second is 300 px away, so the
  // knob stops at the radius.
  const Case cases[] = {
      {{330, 460}, {330, 460}},  // within the base: right under the finger
      {{300 + 300, 500}, {300 + DeviceInput::kJoystickRadius, 500}},  // beyond it: on its rim, towards the finger
  };
  for (const Case& c : cases) {
    // Both cases belong to one unbroken touch, so the base must stay at (300, 500) while the knob
    // moves.
    devices.HandleEvent(Finger(SDL_FINGERMOTION, c.finger.x / 1280, c.finger.y / 720, 0, 0, 3));
    EXPECT_NEAR(devices.Touch().knob.x, c.knob.x, 1e-3f);
    EXPECT_NEAR(devices.Touch().knob.y, c.knob.y, 1e-3f);
  }
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  devices.HandleEvent(Finger(SDL_FINGERUP, 0.5f, 0.7f, 0, 0, 3));
  // Not where the finger landed: the moved base is forgotten and the knob returns to the resting
  // place.
  EXPECT_EQ(devices.Touch().knob, rest.joystickBase) << "let go, the stick goes home";
  EXPECT_TRUE(devices.Touch().shown) << "and the controls stay on screen";
}

TEST_F(Devices, FingersOnTheJumpAndRunButtonsHoldThemUntilLifted) {
  devices.SetScreenSize(Vec2(1280, 720));
  // The local t hides the fixture's engine, so frames in this test go through Frame. The layout is
  // read after the screen size is set.
  const DeviceInput::TouchControls t = devices.Touch();
  // Run is touched 0.7 of its radius away from the middle, so the whole disc has to react, not
  // just the centre.
  const Vec2 jump = t.jump.center, run = t.run.center + Vec2(t.run.radius * 0.7f, 0);
  devices.HandleEvent(Finger(SDL_FINGERDOWN, jump.x / 1280, jump.y / 720, 0, 0, 4));
  devices.HandleEvent(Finger(SDL_FINGERDOWN, run.x / 1280, run.y / 720, 0, 0, 5));
  // A drag that starts on a button does not look around.
  devices.HandleEvent(Finger(SDL_FINGERMOTION, jump.x / 1280, jump.y / 720, 0.05f, 0, 4));
  Frame();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButton("Run"));
  // The drag was 0.05 of 1280, or 64 px, which would read 6.4 on the look pad.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);
  EXPECT_TRUE(devices.Touch().jump.held && devices.Touch().run.held);
  devices.HandleEvent(Finger(SDL_FINGERUP, jump.x / 1280, jump.y / 720, 0, 0, 4));
  Frame();
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButton("Run"));
  // Lifted at the window's corner, far from the button. The hold is let go by finger id, so Run
  // cannot stick when a finger slides off.
  devices.HandleEvent(Finger(SDL_FINGERUP, 0, 0, 0, 0, 5));
  Frame();
  EXPECT_FALSE(Input::GetButton("Run"));
  EXPECT_FALSE(devices.Touch().jump.held || devices.Touch().run.held);
}

TEST_F(Devices, WithTouchOnTheMouseDrivesTheJoystick) {
  devices.SetMouseAsTouch(true);
  devices.SetScreenSize(Vec2(1280, 720));
  devices.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 200, 500, 0, 0, SDL_BUTTON_LEFT));
  SDL_Event drag = Mouse(SDL_MOUSEMOTION, 240, 500, 40, 0);
  // The helper leaves the button mask empty, so the held left button is added here, as SDL reports
  // it during a real drag.
  drag.motion.state = SDL_BUTTON_LMASK;
  devices.HandleEvent(drag);
  Frame();
  // A drag of 40 px to the right is half a push of the stick.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
}

TEST_F(Devices, AGameControllerPluggedInWhilePlayingMovesJumpsAndRunsWithADeadZone) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  // Updating the joysticks turns changed virtual state into events, which are then handed over one
  // by one. No change to the stick reaches the devices until this has run.
  auto pump = [&] {
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) devices.HandleEvent(e);
  };
  // Attaching queued a device-added event, which is how the controller is noticed without being
  // there at the start.
  pump();
  EXPECT_EQ(devices.ControllerCount(), 1) << "hot-plugged";
  struct Case {
    Sint16 leftX, leftY;
    float horizontal, vertical;
  };
  // The values fit a dead zone of 0.2 with the rest stretched to the full range: 0.15 reads 0, and
  // 0.6 reads (0.6 - 0.2) / 0.8 = 0.5. SDL's y axis is negative when pushed up, so the sign is
  // turned.
  const Case cases[] = {
      {32767, 0, 1, 0},
      {0, -32767, 0, 1},            // stick pushed up walks forward
      {static_cast<Sint16>(0.15 * 32767), 0, 0, 0},  // inside the dead zone
      {static_cast<Sint16>(-0.6 * 32767), 0, -0.5f, 0},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, c.leftX);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, c.leftY);
    pump();
    Frame();
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.horizontal, 1e-3f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.vertical, 1e-3f);
  }
  // The stick is centred first, so the horizontal reading below comes from the d-pad alone.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  pump();
  Frame();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButton("Run"));
  EXPECT_TRUE(Input::GetButton("Submit")) << "south presses in the menus";
  EXPECT_TRUE(Input::GetButton("Cancel")) << "east goes back";
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1) << "the d-pad moves";
  // The presses reached the input as they are, for a rebinding screen.
  const auto& presses = input.Presses();
  // Several buttons went down in the same pump, so the press is searched for and no order is
  // assumed.
  EXPECT_NE(std::find(presses.begin(), presses.end(), RawPress{RawPress::Device::PadButton, SDL_CONTROLLER_BUTTON_B}),
            presses.end());
  EXPECT_FALSE(Input::GetButton("Action"));
  // Each face button is pressed and released by itself, so neither can hide that the other does
  // not work.
  for (const SDL_GameControllerButton face : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y}) {
    SDL_JoystickSetVirtualButton(stick, face, 1);
    pump();
    Frame();
    EXPECT_TRUE(Input::GetButton("Action")) << "the west and the north button are the action button";
    SDL_JoystickSetVirtualButton(stick, face, 0);
    pump();
    Frame();
    EXPECT_FALSE(Input::GetButton("Action"));
  }
  // Rebound: west jumps, south does nothing of the game's.
  Bindings b = Bindings::Defaults();
  // Only the entry for Jump changes. The other pad bindings keep their defaults.
  for (auto& p : b.pad)
    if (p.button == "Jump") p.padButtons = {SDL_CONTROLLER_BUTTON_X};
  devices.SetBindings(b);
  // South is left pressed on purpose: the check that follows proves that a held button stops
  // jumping once it is no longer bound to it.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
  pump();
  Frame();
  EXPECT_FALSE(Input::GetButton("Jump"));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 1);
  pump();
  Frame();
  EXPECT_TRUE(Input::GetButton("Jump"));
  // Buttons are released, the handle closed and the device detached in that order. The pump after
  // it delivers the removal, without which the count would not drop.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 0);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(devices.ControllerCount(), 0) << "unplugged";
  Frame();
  EXPECT_FALSE(Input::GetButton("Jump"));
  // Matches the SDL_InitSubSystem call at the top of the test, as SDL counts how often a subsystem
  // was started.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
