/*
 * Drives the input service through its scripted source and checks, frame by frame, what game code
 * reads back. A typical test changes the script, runs a frame and then reads buttons and axes;
 * that order matters, because a change to the script is not visible until a frame has run. The
 * fixture's Step helper runs the frame and reads one button's three flags together, so a whole
 * press can be checked as a sequence of states. Later tests cover the name tables, queued frames,
 * JSON scripts and a second source merged with the script.
 */
#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "support/Testing.h"

namespace {

using platform::Input;
using platform::ScriptedInput;

// What one button shows in a frame.
struct Seen {
  // Step and the constants below fill these by position, so the order must not change.
  bool held, down, up;
  friend bool operator==(const Seen&, const Seen&) = default;
};

class InputTest : public ::testing::Test {
 protected:
  // Must stay first: members are initialised in declaration order, and input is a reference taken
  // from this engine, as script is from input.
  testing_support::TestEngine t;
  Input& input = t.engine().GetService<Input>();
  ScriptedInput& script = input.Script();

  // Runs the frame before reading, so the result describes the frame that has just run. Each call
  // advances time, which makes the order of the expectations part of the test.
  Seen Step(const char* button = "Jump") {
    t.Frames(1);
    return {input.Button(button), input.ButtonDown(button), input.ButtonUp(button)};
  }
};

constexpr Seen kUp{false, false, false};
constexpr Seen kWentDown{true, true, false};
constexpr Seen kHeld{true, false, false};
constexpr Seen kWentUp{false, false, true};

TEST_F(InputTest, PressShowsDownForExactlyOneFrameThenHeldThenUpOnce) {
  EXPECT_EQ(Step(), kUp);
  script.Press("Jump");
  EXPECT_EQ(Step(), kWentDown);
  EXPECT_EQ(Step(), kHeld);
  EXPECT_EQ(Step(), kHeld);
  script.Release("Jump");
  EXPECT_EQ(Step(), kWentUp);
  EXPECT_EQ(Step(), kUp);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesIsNotLost) {
  script.Press("Run");
  script.Release("Run");
  // Both calls came before this frame, so the press gets the frame to itself and the release waits
  // for the next one. Applied together, they would cancel out and the press would never be seen.
  EXPECT_EQ(Step("Run"), kWentDown);
  EXPECT_EQ(Step("Run"), kWentUp);
  EXPECT_EQ(Step("Run"), kUp);

  script.Tap("Run");
  EXPECT_EQ(Step("Run"), kWentDown);
  EXPECT_EQ(Step("Run"), kWentUp);
}

TEST_F(InputTest, ReleaseAfterTheFirstFrameTakesEffectAtOnce) {
  script.Press("Jump");
  EXPECT_EQ(Step(), kWentDown);
  // The press has already had its frame, so this release is not put off as it is in the test
  // above.
  script.Release("Jump");
  EXPECT_EQ(Step(), kWentUp);
}

TEST_F(InputTest, FrameMomentsSeeAPressInExactlyOneFrame) {
  struct Reader : platform::Behaviour {
    int downs = 0, frames = 0;
    void OnFrame() override {
      ++frames;
      if (Input::GetButtonDown("Jump")) ++downs;
    }
  };
  auto& reader = t.engine().CreateObject("Reader").AddComponent<Reader>();
  t.Frames(2);
  script.Press("Jump");
  t.Frames(10);
  // 2 frames before the press and 10 after it make 12; only the third may count a down.
  EXPECT_EQ(reader.frames, 12);
  EXPECT_EQ(reader.downs, 1);
}

TEST_F(InputTest, AxesReadTheRawValueSetWithoutClampingOrSmoothing) {
  struct Case {
    const char* axis;
    float value;
  };
  for (const Case c : {Case{"Horizontal", -1.0f}, Case{"Vertical", 0.25f}, Case{"Mouse X", 7.5f},
                       Case{"Mouse Y", -0.001f}, Case{"Throttle", 0.6f}}) {
    SCOPED_TRACE(c.axis);
    script.SetAxis(c.axis, c.value);
    t.Frames(1);
    // The comparison is exact on purpose: 7.5 lies outside -1 to 1 and -0.001 lies close to zero,
    // so a clamp, a dead zone or smoothing would each change a value.
    EXPECT_EQ(Input::GetAxisRaw(c.axis), c.value);
    EXPECT_EQ(Input::GetAxis(c.axis), c.value);
    t.Frames(1);
    EXPECT_EQ(Input::GetAxisRaw(c.axis), c.value) << "a set axis stays until changed";
  }
  // Horizontal still holds -1 from the loop, so reading 0 shows that the axis goes to rest rather
  // than keeping its last good value.
  script.SetAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
  t.Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "a value that is not a number is ignored";
}

TEST_F(InputTest, ValuesChangeOnlyInTheInputPhase) {
  script.SetAxis("Vertical", 1);
  script.Press("Jump");
  EXPECT_EQ(input.AxisRaw("Vertical"), 0.0f);
  EXPECT_FALSE(input.Button("Jump"));
  t.Frames(1);
  EXPECT_EQ(input.AxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(input.Button("Jump"));
}

TEST_F(InputTest, UnknownNamesReadAsRestingWithoutBeingAdded) {
  // Taken before the lookups, so that a read which quietly added its name would show as a higher
  // count.
  const int axes = input.AxisCount(), buttons = input.ButtonCount();
  t.Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("No Such Axis"), 0.0f);
  EXPECT_FALSE(Input::GetButton("No Such Button"));
  EXPECT_FALSE(Input::GetButtonDown("No Such Button"));
  EXPECT_FALSE(Input::GetButtonUp("No Such Button"));
  EXPECT_EQ(input.AxisCount(), axes);
  EXPECT_EQ(input.ButtonCount(), buttons);
  for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) EXPECT_GE(input.FindAxis(name), 0) << name;
  for (const char* name : {"Jump", "Run"}) EXPECT_GE(input.FindButton(name), 0) << name;
}

TEST_F(InputTest, AFullNameTableRefusesNewNamesWithOneError) {
  int last = 0;
  // Each new name takes the next free index, so the last one that fits gets kMaxAxes - 1.
  for (int i = input.AxisCount(); i < Input::kMaxAxes; ++i) last = input.AxisIndex("axis " + std::to_string(i));
  EXPECT_EQ(last, Input::kMaxAxes - 1);
  EXPECT_EQ(input.AxisIndex("one too many"), -1);
  EXPECT_EQ(input.AxisIndex("two too many"), -1);
  script.SetAxis("three too many", 1);  // must not write out of bounds
  t.Frames(1);
  // Three names were refused, two by AxisIndex and one through SetAxis, but the error is logged
  // once and not per name.
  EXPECT_EQ(t.log().Texts(platform::LogLevel::Error).size(), 1u);
  EXPECT_EQ(input.AxisIndex("Vertical"), input.FindAxis("Vertical")) << "known names still resolve";
}

TEST_F(InputTest, QueuedFramesDescribeEachFrameWholeThenTheLiveStateReturns) {
  script.SetAxis("Horizontal", 0.5f);  // live state, hidden while the queue plays
  // An entry holds its axes, the buttons held and how many frames it lasts; the three entries here
  // last 2 + 1 + 1 = 4 frames.
  script.Queue({{{"Vertical", 1.0f}}, {"Run"}, 2});
  script.Queue({{}, {}, 1});
  script.Queue({{}, {"Jump"}, 1});
  EXPECT_EQ(script.QueuedFrames(), 4);

  struct Expect {
    float horizontal, vertical;
    Seen run, jump;
  };
  // Nothing carries over between entries: Vertical drops to 0 in the third frame because the
  // second entry does not name it, and Run goes up there for the same reason. Jump goes up in the
  // fifth, where the live state does not hold it.
  const Expect frames[] = {
      {0.0f, 1.0f, kWentDown, kUp},  //
      {0.0f, 1.0f, kHeld, kUp},      //
      {0.0f, 0.0f, kWentUp, kUp},    //
      {0.0f, 0.0f, kUp, kWentDown},  //
      {0.5f, 0.0f, kUp, kWentUp},    // queue empty: live state again
  };
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE(f);
    t.Frames(1);
    EXPECT_EQ(input.AxisRaw("Horizontal"), frames[f].horizontal);
    EXPECT_EQ(input.AxisRaw("Vertical"), frames[f].vertical);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Seen{input.Button("Run"), input.ButtonDown("Run"), input.ButtonUp("Run")}), frames[f].run);
    EXPECT_EQ((Seen{input.Button("Jump"), input.ButtonDown("Jump"), input.ButtonUp("Jump")}), frames[f].jump);
  }
  EXPECT_EQ(script.QueuedFrames(), 0);
}

TEST_F(InputTest, AJsonScriptQueuesItsSteps) {
  std::string error;
  ASSERT_TRUE(script.QueueScript(R"([{"frames": 3, "axes": {"Vertical": 1, "Mouse X": -2.5}},
                                     {"buttons": ["Jump"]}])",
                                 error))
      << error;
  // The second step gives no "frames" and lasts one, so 3 + 1 = 4.
  EXPECT_EQ(script.QueuedFrames(), 4);
  t.Frames(3);
  EXPECT_EQ(input.AxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(input.AxisRaw("Mouse X"), -2.5f);
  EXPECT_FALSE(input.Button("Jump"));
  t.Frames(1);
  EXPECT_EQ(input.AxisRaw("Vertical"), 0.0f);
  EXPECT_TRUE(input.ButtonDown("Jump"));
}

TEST_F(InputTest, AMalformedJsonScriptIsRefusedWholeWithAClearMessage) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Steps are counted from 0. 1e400 is too large for a double, so parsing itself fails, while 1e39
  // fits a double but not a float, whose limit is about 3.4e38.
  const Case cases[] = {
      {"[{\"frames\": 2}", "input script: not valid JSON"},
      {"{\"frames\": 2}", "input script: expected an array of steps"},
      {"[{\"frames\": 2}, 5]", "input script: step 1: expected an object"},
      {"[{\"frames\": 0}]", "input script: step 0: \"frames\" must be a whole number of at least 1"},
      {"[{\"frames\": 1.5}]", "input script: step 0: \"frames\" must be a whole number of at least 1"},
      {"[{\"axes\": {\"Vertical\": \"up\"}}]", "input script: step 0: axis \"Vertical\" must be a number"},
      {"[{\"axes\": [1]}]", "input script: step 0: \"axes\" must be an object of names and numbers"},
      {"[{\"buttons\": \"Jump\"}]", "input script: step 0: \"buttons\" must be an array of names"},
      {"[{\"buttons\": [3]}]", "input script: step 0: \"buttons\" must be an array of names"},
      {"[{\"frame\": 3}]", "input script: step 0: unknown key \"frame\"; expected frames, axes or buttons"},
      // Numbers past what the reader's types hold.
      {"[{\"frames\": 1e400}]", "input script: not valid JSON"},
      {"[{\"frames\": 18446744073709551615}]", "input script: step 0: \"frames\" must be a whole number of at least 1"},
      {"[{\"axes\": {\"Vertical\": 1e39}}]", "input script: step 0: axis \"Vertical\" holds a number out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(script.QueueScript(c.json, error));
    EXPECT_EQ(error, c.message);
    // The script is shared by all the cases, so a leftover would show. It matters most for the
    // case whose first step is valid and whose second is 5: not even the good step may be queued.
    EXPECT_EQ(script.QueuedFrames(), 0);
  }
}

TEST_F(InputTest, SeveralSourcesMergeAxesByMagnitudeAndButtonsByAny) {
  // The two indices have no initial value and must be set before a frame polls the pad.
  struct Pad : platform::InputSource {
    int horizontal, jump;
    float value = 0;
    bool holdJump = false;
    void Poll(platform::InputFeed& feed) override {
      feed.SetAxis(horizontal, value);
      if (holdJump) feed.HoldButton(jump);
    }
  } pad;
  pad.horizontal = input.AxisIndex("Horizontal");
  pad.jump = input.ButtonIndex("Jump");
  input.AddSource(pad);

  script.SetAxis("Horizontal", 0.4f);
  pad.value = -0.9f;
  t.Frames(1);
  // The larger magnitude wins and keeps its sign: 0.9 beats 0.4, so the result is -0.9.
  EXPECT_EQ(input.AxisRaw("Horizontal"), -0.9f);
  pad.value = 0.0f;  // a resting stick does not cancel the script
  t.Frames(1);
  EXPECT_EQ(input.AxisRaw("Horizontal"), 0.4f);

  script.Press("Jump");
  t.Frames(1);
  // The pad takes over in the same frame in which the script lets go, so the merged button is held
  // without a break and shows no edge.
  pad.holdJump = true;
  script.Release("Jump");
  EXPECT_EQ(Step(), kHeld) << "still held by the pad: no up, no second down";
  pad.holdJump = false;
  EXPECT_EQ(Step(), kWentUp);

  // The pad is a local of this test and the engine outlives it. Were it still polled, its 1.0
  // would beat the script's 0.4 below.
  input.RemoveSource(pad);
  pad.value = 1.0f;
  t.Frames(1);
  EXPECT_EQ(input.AxisRaw("Horizontal"), 0.4f);
}

}  // namespace
