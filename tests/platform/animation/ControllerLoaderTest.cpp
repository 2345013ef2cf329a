// Reading controller files: what a valid file turns into, and the one message
// each kind of mistake produces.
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "platform/animation/ControllerLoader.h"
#include "platform/register_types.h"

using namespace platform;
using animtest::TestRegistry;

namespace {

// Reads the text directly; the path given is no real file to open, but it begins every message.
// The null check is an EXPECT because gtest's ASSERT macros work only in functions returning void,
// and the message is still worth comparing after a failure.
std::string ReadError(const std::string& json, const Registry& registry = TestRegistry()) {
  std::string error;
  auto c = ReadAnimatorController(json, "animators/bad.json", registry, error);
  EXPECT_EQ(c, nullptr) << "expected the file to be refused";
  return error;
}

// One layer around the given states and transitions.
std::string OneLayer(const std::string& states, const std::string& transitions = "[]",
                     const std::string& parameters =
                         R"([{"name":"Speed","type":"float"},{"name":"Count","type":"int"},)"
                         R"({"name":"Jumping","type":"bool"},{"name":"Go","type":"trigger"}])") {
  // The arguments are pasted in as they are, so each must be a whole JSON array with its brackets.
  // The default parameters hold one of each type, which lets a case pick one of the wrong type,
  // such as the bool Jumping for a blend, without declaring its own.
  return R"({"parameters":)" + parameters + R"(,"layers":[{"name":"Base","states":)" + states +
         R"(,"transitions":)" + transitions + "}]}";
}

// Two bare states without clips, for cases whose mistake lies elsewhere. They are also the names
// offered as nearest when a transition asks for an unknown state.
const std::string kAB = R"([{"name":"A"},{"name":"B"}])";

// Takes the inside of one transition object, without its braces. The transition is the only one in
// the only layer, so its errors are found under /layers/0/transitions/0.
std::string Transition(const std::string& body) { return OneLayer(kAB, "[{" + body + "}]"); }

// `json` and `message` are strings rather than char pointers because many rows build their text
// with the helpers above; a pointer into such a temporary would dangle once the table is built.
struct Malformed {
  const char* what;
  std::string json;
  std::string message;  // after "animators/bad.json: "
};

// The comparison covers the whole text, so the path, the wording and the order of the suggested
// names are all fixed here, and changing a message in the loader means changing its row. A row
// should hold a single mistake, since one message is expected back.
TEST(ControllerLoader, RefusesEachMistakeWithOneExactMessage) {
  // A wrong value is located at its own key, a missing key at the object that lacks it: a zero
  // duration is reported at .../clip/duration, an absent one at .../clip. Array positions count
  // from 0, and a duplicate is blamed on the later entry, so the second "Speed" is
  // /parameters/1/name. Suggestions stop at three names.
  const std::vector<Malformed> cases = {
      {"not an object", "[]", R"(/: expected a controller object {"parameters", "layers"})"},
      {"unknown top key", R"({"layer":[]})", R"(/layer: unknown key "layer"; nearest: layers, parameters, description)"},
      {"no layers key", "{}", R"(/: missing key "layers")"},
      {"empty layers", R"({"layers":[]})", "/layers: a controller needs at least one layer"},
      {"parameter type", OneLayer(kAB, "[]", R"([{"name":"Speed","type":"flaot"}])"),
       R"(/parameters/0/type: unknown parameter type "flaot"; nearest: float, int, bool)"},
      {"parameter twice", OneLayer(kAB, "[]", R"([{"name":"Speed","type":"float"},{"name":"Speed","type":"int"}])"),
       R"(/parameters/1/name: parameter "Speed" is declared twice)"},
      {"int default", OneLayer(kAB, "[]", R"([{"name":"Count","type":"int","default":1.5}])"),
       "/parameters/0/default: expected a whole number, found a number"},
      {"unnamed parameter", OneLayer(kAB, "[]", R"([{"name":"","type":"int"}])"),
       "/parameters/0/name: a name must not be empty"},
      {"layer without states", R"({"layers":[{"name":"Base","states":[]}]})",
       "/layers/0/states: a layer needs at least one state"},
      {"layer weight", R"({"layers":[{"name":"Base","weight":1.5,"states":[{"name":"A"}]}]})",
       "/layers/0/weight: the weight must be within 0 and 1"},
      {"state twice", OneLayer(R"([{"name":"A"},{"name":"A"}])"),
       R"(/layers/0/states/1/name: state "A" is declared twice in layer "Base")"},
      {"state named Any", OneLayer(R"([{"name":"Any"}])"),
       R"(/layers/0/states/0/name: "Any" stands for every state and cannot name one)"},
      {"default state", R"({"layers":[{"name":"Base","defaultState":"Idel","states":[{"name":"Idle"},{"name":"Walk"}]}]})",
       R"(/layers/0/defaultState: no state "Idel" in layer "Base"; nearest: Idle, Walk)"},
      {"clip without duration", OneLayer(R"([{"name":"A","clip":{"loop":true}}])"),
       R"(/layers/0/states/0/clip: missing key "duration")"},
      {"zero duration", OneLayer(R"([{"name":"A","clip":{"duration":0}}])"),
       "/layers/0/states/0/clip/duration: the duration must be greater than 0"},
      {"clip key", OneLayer(R"([{"name":"A","clip":{"duration":1,"lop":true}}])"),
       R"(/layers/0/states/0/clip/lop: unknown key "lop"; nearest: loop, keys, blend)"},
      {"velocity as text", OneLayer(R"([{"name":"A","clip":{"duration":1,"velocity":"fast"}}])"),
       "/layers/0/states/0/clip/velocity: expected an array of 3 numbers, found a string"},
      {"two root motions", OneLayer(R"([{"name":"A","clip":{"duration":1,"velocity":[0,0,1],"keys":[]}}])"),
       "/layers/0/states/0/clip: give the root motion once: as velocity and angularSpeed, as keys, or as a blend"},
      {"keys out of order",
       OneLayer(R"([{"name":"A","clip":{"duration":1,"keys":[{"normalizedTime":0.5},{"normalizedTime":0.5}]}}])"),
       "/layers/0/states/0/clip/keys/1/normalizedTime: keys must be in increasing time order"},
      {"blend by a bool",
       OneLayer(R"([{"name":"A","clip":{"duration":1,"blend":{"parameter":"Jumping","children":[{"threshold":0}]}}}])"),
       R"(/layers/0/states/0/clip/blend/parameter: parameter "Jumping" is a bool; a blend parameter must be a float)"},
      {"blend by nothing",
       OneLayer(R"([{"name":"A","clip":{"duration":1,"blend":{"parameter":"Sped","children":[{"threshold":0}]}}}])"),
       R"(/layers/0/states/0/clip/blend/parameter: no parameter "Sped"; nearest: Speed, Go, Count)"},
      {"blend thresholds",
       OneLayer(R"([{"name":"A","clip":{"duration":1,"blend":{"parameter":"Speed","children":[{"threshold":1},{"threshold":0}]}}}])"),
       "/layers/0/states/0/clip/blend/children/1/threshold: thresholds must increase from one child to the next"},
      {"negative speed", OneLayer(R"([{"name":"A","speed":-1}])"), "/layers/0/states/0/speed: the speed must not be negative"},
      {"speed parameter", OneLayer(R"([{"name":"A","speedParameter":"Count"}])"),
       R"(/layers/0/states/0/speedParameter: parameter "Count" is a int; a speed parameter must be a float)"},
      {"event without time", OneLayer(R"([{"name":"A","events":[{"call":"Step"}]}])"),
       R"(/layers/0/states/0/events/0: missing key "normalizedTime" or "seconds")"},
      {"event with two times", OneLayer(R"([{"name":"A","events":[{"call":"Step","normalizedTime":0,"seconds":0}]}])"),
       "/layers/0/states/0/events/0: give the time as normalizedTime or as seconds, not both"},
      {"event past the clip", OneLayer(R"([{"name":"A","clip":{"duration":0.5},"events":[{"call":"Step","seconds":0.75}]}])"),
       "/layers/0/states/0/events/0/seconds: seconds must be within 0 and 0.5"},
      {"event argument", OneLayer(R"([{"name":"A","events":[{"call":"Step","arg":3,"normalizedTime":0}]}])"),
       "/layers/0/states/0/events/0/arg: expected a string, found a whole number"},
      {"behaviour type", OneLayer(R"([{"name":"A","behaviours":[{"type":"Recordin"}]}])"),
       R"(/layers/0/states/0/behaviours/0/type: unknown state behaviour type "Recordin"; nearest: Recording, m_AnimatorExitBool, m_AnimatorSetBool)"},
      {"behaviour field", OneLayer(R"([{"name":"A","behaviours":[{"type":"Recording","fields":{"lable":"x"}}]}])"),
       R"(/layers/0/states/0/behaviours/0/fields/lable: unknown field "lable" of Recording; nearest: label)"},
      {"behaviour field type", OneLayer(R"([{"name":"A","behaviours":[{"type":"m_AnimatorSetBool","fields":{"BoolEnterValue":1}}]}])"),
       "/layers/0/states/0/behaviours/0/fields/BoolEnterValue: expected true or false, found a whole number"},
      {"from nowhere", Transition(R"("from":"C","to":"B","exitTime":1)"),
       R"(/layers/0/transitions/0/from: no state "C" in layer "Base"; nearest: A, B, Any)"},
      {"to Any", Transition(R"("from":"A","to":"Any","exitTime":1)"), "/layers/0/transitions/0/to: a transition cannot lead to Any"},
      {"unconditional", Transition(R"("from":"A","to":"B")"), "/layers/0/transitions/0: a transition needs a condition or an exit time"},
      {"Any unconditional", Transition(R"("from":"Any","to":"B")"),
       "/layers/0/transitions/0: a transition from Any needs at least one condition"},
      {"Any with exit time", Transition(R"("from":"Any","to":"B","exitTime":0.5,"conditions":[{"parameter":"Go","mode":"trigger"}])"),
       "/layers/0/transitions/0: a transition from Any cannot have an exit time"},
      {"exit time switched off", Transition(R"("from":"A","to":"B","hasExitTime":false,"exitTime":0.5)"),
       "/layers/0/transitions/0/exitTime: exitTime is given but hasExitTime is false"},
      {"offset", Transition(R"("from":"A","to":"B","exitTime":1,"offset":2)"),
       "/layers/0/transitions/0/offset: the offset must be within 0 and 1"},
      {"self transition flag", Transition(R"("from":"A","to":"B","exitTime":1,"canTransitionToSelf":true)"),
       "/layers/0/transitions/0/canTransitionToSelf: canTransitionToSelf applies to transitions from Any only"},
      {"condition parameter", Transition(R"("from":"A","to":"B","conditions":[{"parameter":"Jump","mode":"true"}])"),
       R"(/layers/0/transitions/0/conditions/0/parameter: no parameter "Jump"; nearest: Jumping, Count, Go)"},
      {"condition mode", Transition(R"("from":"A","to":"B","conditions":[{"parameter":"Speed","mode":"greter","value":1}])"),
       R"(/layers/0/transitions/0/conditions/0/mode: unknown mode "greter" for the float "Speed"; nearest: greater, less)"},
      {"int mode", Transition(R"("from":"A","to":"B","conditions":[{"parameter":"Count","mode":"true"}])"),
       R"(/layers/0/transitions/0/conditions/0/mode: unknown mode "true" for the int "Count"; nearest: less, equals, greater)"},
      {"missing value", Transition(R"("from":"A","to":"B","conditions":[{"parameter":"Speed","mode":"less"}])"),
       R"(/layers/0/transitions/0/conditions/0: the mode "less" needs a "value")"},
      {"bool with value", Transition(R"("from":"A","to":"B","conditions":[{"parameter":"Jumping","mode":"true","value":1}])"),
       R"(/layers/0/transitions/0/conditions/0/value: the mode "true" takes no value)"},
      {"int value", Transition(R"("from":"A","to":"B","conditions":[{"parameter":"Count","mode":"equals","value":0.5}])"),
       "/layers/0/transitions/0/conditions/0/value: expected a whole number, found a number"},
  };
  for (const auto& c : cases) {
    // Names the failing row in the output; the EXPECT below lets the remaining rows run.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadError(c.json), "animators/bad.json: " + c.message);
  }
}

TEST(ControllerLoader, RefusesTextThatIsNotJson) {
  const std::string error = ReadError(R"({"layers": [})");
  // Only the beginning is checked, as the rest is the parser's own description. Searching
  // backwards from position 0 can match nowhere but at the start, so a result of 0 means "starts
  // with"; otherwise it is npos.
  EXPECT_EQ(error.rfind("animators/bad.json: not valid JSON: ", 0), 0u) << error;
}

TEST(ControllerLoader, NamesNoCandidatesWhenNoBehaviourTypeIsRegistered) {
  // An empty registry. With nothing to suggest, the message ends in a remark in brackets instead
  // of a list of nearest names.
  Registry bare;
  EXPECT_EQ(ReadError(OneLayer(R"([{"name":"A","behaviours":[{"type":"m_AnimatorSetBool"}]}])"), bare),
            "animators/bad.json: /layers/0/states/0/behaviours/0/type: unknown state behaviour type "
            "\"m_AnimatorSetBool\" (no state behaviour types are registered)");
}

TEST(ControllerLoader, ReadsWhatAValidFileSays) {
  // Relies on defaults where it can: the second transition gives no duration, and the first gives
  // an exit time without hasExitTime. The events are listed out of order and timed in different
  // units, to be sorted and converted while reading.
  auto c = animtest::Controller(R"({
    "parameters": [ {"name":"Speed","type":"float","default":0.5}, {"name":"Go","type":"trigger"} ],
    "layers": [ { "name": "Base", "defaultState": "B",
      "states": [
        {"name":"A", "clip":{"duration":2, "loop":true},
         "events":[{"call":"Late","normalizedTime":0.9},{"call":"Early","seconds":0.5}]},
        {"name":"B", "behaviours":[{"type":"Recording","fields":{"label":"b"}}]} ],
      "transitions": [
        {"from":"A","to":"B","exitTime":0.5},
        {"from":"Any","to":"A","conditions":[{"parameter":"Go","mode":"trigger"}]} ] } ] })",
                                 "animators/sample.json");
  // Must be an ASSERT: the lines below dereference the pointer.
  ASSERT_NE(c, nullptr);
  // The name is the file name without its folder and extension.
  EXPECT_EQ(c->name, "sample");
  EXPECT_FLOAT_EQ(c->parameters[0].defaultFloat, 0.5f);
  const AnimatorLayer& layer = c->layers[0];
  // The default state is kept as an index into the layer's states; B is the second.
  EXPECT_EQ(layer.defaultState, 1);
  const AnimatorState& a = layer.states[0];
  // Stops the test before the indexing below could run past the end.
  ASSERT_EQ(a.events.size(), 2u);
  EXPECT_EQ(a.events[0].call, "Early");  // sorted by time; 0.5 s of a 2 s clip
  EXPECT_FLOAT_EQ(a.events[0].normalizedTime, 0.25f);
  // The transitions themselves live in the layer, in file order. A state holds only the indices of
  // those leaving it, and the ones from Any are listed apart, so index 1 appears in anyTransitions
  // and not under A.
  EXPECT_EQ(a.transitions, std::vector<int>{0});
  EXPECT_EQ(layer.anyTransitions, std::vector<int>{1});
  // Giving an exitTime is enough to switch it on.
  EXPECT_TRUE(layer.transitions[0].hasExitTime);
  // The duration used when the file gives none. Controllers that need a cut must therefore write
  // "duration":0, as the state machine tests do.
  EXPECT_FLOAT_EQ(layer.transitions[1].duration, 0.25f);
  ASSERT_EQ(layer.states[1].behaviours.size(), 1u);
  EXPECT_EQ(layer.states[1].behaviours[0].type->name, "Recording");
}

// One bad file must not stop the check: the whole folder is gone through, and each error carries
// the full path of its file. The fixture folder is part of the test, so adding or removing a
// controller there changes the expected count.
TEST(ControllerLoader, ChecksEveryFileOfAFolder) {
  const ControllerCheck check = CheckAnimatorControllers(ZUMBREL_TEST_FIXTURES "/animation/animators", TestRegistry());
  EXPECT_EQ(check.files, 3);
  ASSERT_EQ(check.errors.size(), 1u);
  // The macro has to expand to a string literal, since it is joined to the neighbouring literals
  // at compile time.
  EXPECT_EQ(check.errors[0], ZUMBREL_TEST_FIXTURES
            "/animation/animators/broken.json: /layers/0/transitions/0/to: no state \"Wlak\" in layer \"Base Layer\"; "
            "nearest: Walk, Idle");

  // A folder that does not exist gives no error, only a count of 0. A caller that needs to notice
  // a missing folder has to look at `files` as well as `errors`.
  const ControllerCheck none = CheckAnimatorControllers(ZUMBREL_TEST_FIXTURES "/animation/no such folder", TestRegistry());
  EXPECT_EQ(none.files, 0);
  EXPECT_TRUE(none.errors.empty());
}

// Reads the same folder twice, with and without the behaviour types the humanoid names. The count
// of 1 is that of the shipped controllers, so it has to grow when another one is added.
TEST(ControllerLoader, ResolvesTheShippedHumanoidThroughTheStateBehaviourRegistry) {
  const std::string folder = std::string(ZUMBREL_CONTENT_DIR) + "/animators";
  const ControllerCheck check = CheckAnimatorControllers(folder, TestRegistry());
  EXPECT_EQ(check.files, 1);
  // Indexing the empty list does no harm here: gtest evaluates the streamed text only when the
  // check fails, and then there is at least one error.
  EXPECT_TRUE(check.errors.empty()) << check.errors[0];

  // Without the game's behaviour types the file cannot be used.
  Registry engineOnly;
  // This registers no state behaviour types, as the message expected below confirms; the
  // humanoid's must be registered separately before its controller is read.
  register_types(engineOnly);
  const ControllerCheck bare = CheckAnimatorControllers(folder, engineOnly);
  // One error for the file, because reading ends at its first mistake: here the first behaviour
  // that cannot be resolved, on the second state of the base layer.
  ASSERT_EQ(bare.errors.size(), 1u);
  EXPECT_EQ(bare.errors[0], folder + "/humanoid.json: /layers/0/states/1/behaviours/0/type: unknown state behaviour type "
                                     "\"m_AnimatorSetBool\" (no state behaviour types are registered)");
}

TEST(ControllerLoader, KeepsControllerNamesInsideTheirFolder) {
  EXPECT_EQ(AnimatorControllerPath("content", "humanoid"), "content/animators/humanoid.json");
  // A refused name comes back as an empty path, which callers have to check for. Empty names are
  // refused, and so are both kinds of slash: the last entry is a\b once the C++ escape is read.
  for (const char* bad : {"", "../secrets", "a/b", "a\\b"}) EXPECT_EQ(AnimatorControllerPath("content", bad), "") << bad;
}

}  // namespace
