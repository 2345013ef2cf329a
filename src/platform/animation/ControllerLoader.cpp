/*
 * Turns controller JSON into an AnimatorController, checking it while reading. Parameters are read
 * first, then each layer's states, then that layer's default state and transitions, because later
 * parts name earlier ones and are resolved to indices on the spot. A failed check goes to the
 * context's Fail with a JSON pointer to the value at fault. ReadAnimatorController catches the
 * exceptions and returns null with a message, so a half-filled controller does not get out.
 * Loading a file and checking a folder both end in that same function.
 */
#include "platform/animation/ControllerLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "platform/content/Registry.h"
#include "platform/content/ContentFile.h"
#include "platform/content/SceneLoader.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Bounds the recursion between Motion and Blend. The clip's own blend counts as level 1, so eight
// nested blends are accepted and a ninth fails.
constexpr int kMaxBlendDepth = 8;

// Null means the key is absent; a key whose value is JSON null still counts as present. The
// pointer leads into the document and lives only as long as it does.
const Json* Member(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Reads one document into `out_`, appending each parameter and layer once it is complete. The
// lookups by name therefore see only what was read before, which is what the duplicate checks and
// references build on. The code after a Fail call relies on Fail not returning.
class Parser {
 public:
  Parser(ControllerContext& ctx, const StateBehaviourRegistry& behaviours, AnimatorController& out)
      : ctx_(ctx), behaviours_(behaviours), out_(out) {}

  void Controller(const Json& doc) {
    if (!doc.is_object()) ctx_.Fail("", "expected a controller object {\"parameters\", \"layers\"}");
    Keys(doc, "", {"description", "parameters", "layers"});
    if (const Json* d = Member(doc, "description"))
      if (!d->is_string()) ctx_.Fail("/description", "expected a string, found " + JsonTypeName(*d));
    // Parameters are optional but must come before the layers: speed parameters, blends and
    // conditions look them up in `out_`.
    if (const Json* params = Member(doc, "parameters")) {
      ExpectArray(*params, "/parameters");
      for (std::size_t i = 0; i < params->size(); ++i) Parameter((*params)[i], "/parameters/" + std::to_string(i));
    }
    const Json* layers = Member(doc, "layers");
    if (!layers) ctx_.Fail("", "missing key \"layers\"");
    ExpectArray(*layers, "/layers");
    if (layers->empty()) ctx_.Fail("/layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers->size(); ++i) Layer((*layers)[i], "/layers/" + std::to_string(i));
  }

 private:
  // ---- Small readers --------------------------------------------------------

  void Keys(const Json& obj, const std::string& ptr, std::initializer_list<const char*> allowed) {
    // An unknown key is an error rather than ignored, so a misspelt optional key cannot quietly
    // leave its default in force.
    for (const auto& [k, v] : obj.items()) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || k == a;
      if (!ok) ctx_.Fail(ptr + "/" + k, "unknown key \"" + k + "\"" + NearestSuffix(k, {allowed.begin(), allowed.end()}));
    }
  }
  void ExpectObject(const Json& j, const std::string& ptr) {
    if (!j.is_object()) ctx_.Fail(ptr, "expected an object, found " + JsonTypeName(j));
  }
  void ExpectArray(const Json& j, const std::string& ptr) {
    if (!j.is_array()) ctx_.Fail(ptr, "expected an array, found " + JsonTypeName(j));
  }
  const Json& Required(const Json& obj, const char* key, const std::string& ptr) {
    const Json* m = Member(obj, key);
    if (!m) ctx_.Fail(ptr, std::string("missing key \"") + key + "\"");
    // `m` is not null here, because Fail does not come back.
    return *m;
  }
  std::string Name(const Json& obj, const char* key, const std::string& ptr) {
    const Json& j = Required(obj, key, ptr);
    const std::string p = ptr + "/" + key;
    if (!j.is_string()) ctx_.Fail(p, "expected a name, found " + JsonTypeName(j));
    std::string s = j.get<std::string>();
    if (s.empty()) ctx_.Fail(p, "a name must not be empty");
    return s;
  }
  float Number(const Json& j, const std::string& ptr) {
    float v = 0;
    ReadValue(v, j, ctx_, ptr);
    // NaN compares false with everything, so without this test it would pass Within and checks
    // such as `duration <= 0`.
    if (!std::isfinite(v)) ctx_.Fail(ptr, "expected a finite number");
    return v;
  }
  float Number(const Json& obj, const char* key, const std::string& ptr, float fallback) {
    // The fallback stands in for an absent key only; a value that is present must read as a finite
    // number.
    const Json* m = Member(obj, key);
    return m ? Number(*m, ptr + "/" + key) : fallback;
  }
  bool Bool(const Json& obj, const char* key, const std::string& ptr, bool fallback) {
    const Json* m = Member(obj, key);
    if (!m) return fallback;
    bool b = false;
    ReadValue(b, *m, ctx_, ptr + "/" + key);
    return b;
  }
  Vec3 Vector(const Json& j, const std::string& ptr) {
    Vec3 v;
    ReadValue(v, j, ctx_, ptr);
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) ctx_.Fail(ptr, "expected finite numbers");
    return v;
  }
  void Within(float v, float lo, float hi, const std::string& ptr, const char* what) {
    // Both ends are allowed, so a weight of exactly 0 or 1 passes.
    if (v < lo || v > hi)
      ctx_.Fail(ptr, std::string(what) + " must be within " + Text(lo) + " and " + Text(hi));
  }
  // Shortens a number for messages. std::to_string writes six decimals; the trailing zeros go
  // first, then a bare point: 1 becomes "1.000000", "1." and "1", while 0.5 becomes "0.5". The
  // point stops the trimming, so 100 keeps its zeros.
  static std::string Text(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  // ---- Parameters -----------------------------------------------------------

  void Parameter(const Json& j, const std::string& ptr) {
    ExpectObject(j, ptr);
    Keys(j, ptr, {"name", "type", "default"});
    AnimatorParameter p;
    p.name = Name(j, "name", ptr);
    // Tested before the hashes, since a repeated name also has an equal hash and would otherwise
    // get the message about renaming.
    if (out_.FindParameter(p.name) >= 0) ctx_.Fail(ptr + "/name", "parameter \"" + p.name + "\" is declared twice");
    p.hash = AnimatorHash(p.name);
    // Two different names can share a 32-bit hash. Refusing that here lets a hash alone identify a
    // parameter within the controller.
    for (const auto& other : out_.parameters)
      if (other.hash == p.hash)
        ctx_.Fail(ptr + "/name", "parameters \"" + other.name + "\" and \"" + p.name + "\" have the same hash; rename one");
    const std::string type = Name(j, "type", ptr);
    static const std::vector<std::string> kTypes = {"float", "int", "bool", "trigger"};
    if (type == "float") p.type = AnimatorParameterType::Float;
    else if (type == "int") p.type = AnimatorParameterType::Int;
    else if (type == "bool") p.type = AnimatorParameterType::Bool;
    else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
    else ctx_.Fail(ptr + "/type", "unknown parameter type \"" + type + "\"" + NearestSuffix(type, kTypes));
    if (const Json* d = Member(j, "default")) {
      const std::string dp = ptr + "/default";
      // Only the field that matches the type is filled; the other defaults stay zero or false.
      // Bools and triggers share defaultBool.
      switch (p.type) {
        case AnimatorParameterType::Float: p.defaultFloat = Number(*d, dp); break;
        case AnimatorParameterType::Int: ReadValue(p.defaultInt, *d, ctx_, dp); break;
        default: ReadValue(p.defaultBool, *d, ctx_, dp); break;
      }
    }
    out_.parameters.push_back(std::move(p));
  }

  // The parameter a key names, which must be of one of the given types.
  int ParameterRef(const Json& obj, const char* key, const std::string& ptr,
                   std::initializer_list<AnimatorParameterType> types, const char* role) {
    const std::string name = Name(obj, key, ptr);
    const std::string p = ptr + "/" + key;
    const int index = out_.FindParameter(name);
    if (index < 0) ctx_.Fail(p, "no parameter \"" + name + "\"" + NearestSuffix(name, out_.ParameterNames()));
    const AnimatorParameterType t = out_.parameters[static_cast<std::size_t>(index)].type;
    // `role` ends the message with the reason, as in: parameter "Run" is a bool; a speed parameter
    // must be a float.
    if (std::find(types.begin(), types.end(), t) == types.end())
      ctx_.Fail(p, "parameter \"" + name + "\" is a " + std::string(ParameterTypeName(t)) + "; " + role);
    return index;
  }

  // ---- Layers and states ----------------------------------------------------

  void Layer(const Json& j, const std::string& ptr) {
    ExpectObject(j, ptr);
    Keys(j, ptr, {"name", "weight", "defaultState", "states", "transitions"});
    AnimatorLayer layer;
    layer.name = Name(j, "name", ptr);
    if (out_.FindLayer(layer.name) >= 0) ctx_.Fail(ptr + "/name", "layer \"" + layer.name + "\" is declared twice");
    layer.defaultWeight = Number(j, "weight", ptr, 1);
    Within(layer.defaultWeight, 0, 1, ptr + "/weight", "the weight");
    const Json& states = Required(j, "states", ptr);
    ExpectArray(states, ptr + "/states");
    if (states.empty()) ctx_.Fail(ptr + "/states", "a layer needs at least one state");
    // All states come before the default state and the transitions, which refer to them by name. A
    // transition can thus lead to a state that stands later in the file than its source.
    for (std::size_t i = 0; i < states.size(); ++i) State(layer, states[i], ptr + "/states/" + std::to_string(i));
    // Without the key defaultState stays 0, the first state, which exists because an empty list
    // was refused above.
    if (Member(j, "defaultState")) {
      const std::string name = Name(j, "defaultState", ptr);
      layer.defaultState = StateRef(layer, name, ptr + "/defaultState", false);
    }
    if (const Json* transitions = Member(j, "transitions")) {
      ExpectArray(*transitions, ptr + "/transitions");
      for (std::size_t i = 0; i < transitions->size(); ++i)
        Transition(layer, (*transitions)[i], ptr + "/transitions/" + std::to_string(i));
    }
    // Added last, so FindLayer above compares only with earlier layers and not with this one.
    out_.layers.push_back(std::move(layer));
  }

  // Resolves a state name to its index in the layer, or to kAnyState where "Any" is allowed.
  // FindState's "not found" and kAnyState are both -1, so a miss has to end in Fail; returned as
  // it is, a misspelt source would turn into a transition from Any.
  int StateRef(const AnimatorLayer& layer, const std::string& name, const std::string& ptr, bool allowAny) {
    if (allowAny && name == "Any") return kAnyState;
    const int index = layer.FindState(name);
    if (index >= 0) return index;
    std::vector<std::string> names = layer.StateNames();
    if (allowAny) names.push_back("Any");
    ctx_.Fail(ptr, "no state \"" + name + "\" in layer \"" + layer.name + "\"" + NearestSuffix(name, names));
  }

  void State(AnimatorLayer& layer, const Json& j, const std::string& ptr) {
    ExpectObject(j, ptr);
    Keys(j, ptr, {"name", "clip", "speed", "speedParameter", "events", "behaviours"});
    AnimatorState state;
    state.name = Name(j, "name", ptr);
    // Reserved because StateRef tests for "Any" before it searches the states, so a state of that
    // name could not be used as a source.
    if (state.name == "Any") ctx_.Fail(ptr + "/name", "\"Any\" stands for every state and cannot name one");
    if (layer.FindState(state.name) >= 0)
      ctx_.Fail(ptr + "/name", "state \"" + state.name + "\" is declared twice in layer \"" + layer.name + "\"");
    state.hash = AnimatorHash(state.name);
    state.speed = Number(j, "speed", ptr, 1);
    // Zero is allowed; only a negative speed is refused.
    if (state.speed < 0) ctx_.Fail(ptr + "/speed", "the speed must not be negative");
    if (Member(j, "speedParameter"))
      state.speedParameter = ParameterRef(j, "speedParameter", ptr, {AnimatorParameterType::Float},
                                          "a speed parameter must be a float");
    // Read before the events, because an event given in seconds is checked against and divided by
    // the clip's duration. A state without a clip keeps the default duration of 1.
    if (const Json* clip = Member(j, "clip")) Clip(state, *clip, ptr + "/clip");
    if (const Json* events = Member(j, "events")) {
      ExpectArray(*events, ptr + "/events");
      for (std::size_t i = 0; i < events->size(); ++i) Event(state, (*events)[i], ptr + "/events/" + std::to_string(i));
      // The file may list events in any order. The stable sort keeps file order among equal times:
      // events A at 0.5, B at 0.2 and C at 0.5 end up as B, A, C.
      std::stable_sort(state.events.begin(), state.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.normalizedTime < b.normalizedTime; });
    }
    if (const Json* list = Member(j, "behaviours")) {
      ExpectArray(*list, ptr + "/behaviours");
      for (std::size_t i = 0; i < list->size(); ++i) Behaviour(state, (*list)[i], ptr + "/behaviours/" + std::to_string(i));
    }
    layer.states.push_back(std::move(state));
  }

  void Clip(AnimatorState& state, const Json& j, const std::string& ptr) {
    ExpectObject(j, ptr);
    Keys(j, ptr, {"duration", "loop", "velocity", "angularSpeed", "keys", "blend", "bones", "hipsHeight"});
    state.duration = Number(Required(j, "duration", ptr), ptr + "/duration");
    if (state.duration <= 0) ctx_.Fail(ptr + "/duration", "the duration must be greater than 0");
    state.loop = Bool(j, "loop", ptr, false);
    // Motion sets this flag at whatever depth it finds root motion, so it must be cleared for each
    // clip, or one moving state would mark the states read after it. A clip with only bones leaves
    // it false; a blend with one child that has a velocity makes it true.
    movesRoot_ = false;
    Motion(state, j, ptr, 0);
    state.rootMotion = movesRoot_;
  }

  // Reads the root motion of a clip or a blend child; -1 when it gives none.
  int Motion(AnimatorState& state, const Json& j, const std::string& ptr, int depth) {
    // velocity and angularSpeed count as one form, so giving both is fine, while velocity together
    // with keys makes the sum below 2 and fails.
    const bool constant = Member(j, "velocity") || Member(j, "angularSpeed");
    const bool keyed = Member(j, "keys") != nullptr;
    const bool blended = Member(j, "blend") != nullptr;
    const bool posed = Member(j, "bones") || Member(j, "hipsHeight");
    if (int(constant) + int(keyed) + int(blended) > 1)
      ctx_.Fail(ptr, "give the root motion once: as velocity and angularSpeed, as keys, or as a blend");
    if (blended && posed)
      ctx_.Fail(ptr, "a blend poses through its children: give \"bones\" and \"hipsHeight\" on them");
    // Presence decides, not the value: an explicit velocity of zero still marks the clip as moving
    // the root. The `||` keeps what an earlier sibling has set.
    movesRoot_ = movesRoot_ || constant || keyed;
    if (!constant && !keyed && !blended && !posed) {
      // At the top, leaving `motion` empty is how a state says it has neither root motion nor
      // pose. A blend child gets a node even when it gives nothing, so no -1 ends up in a parent's
      // children.
      if (depth == 0) return -1;
      state.motion.emplace_back();  // a still child of a blend
      return static_cast<int>(state.motion.size()) - 1;
    }
    // The node is added before its children are read, which makes the clip's own node 0 and gives
    // children higher indices than their parent. Nodes are addressed by index because reading
    // children may reallocate the vector.
    const int index = static_cast<int>(state.motion.size());
    state.motion.emplace_back();
    if (constant) {
      if (const Json* v = Member(j, "velocity")) state.motion[static_cast<std::size_t>(index)].velocity = Vector(*v, ptr + "/velocity");
      state.motion[static_cast<std::size_t>(index)].angularSpeed = Number(j, "angularSpeed", ptr, 0);
    } else if (keyed) {
      // Handing out a reference into the vector works here, as MotionKeys adds no nodes.
      MotionKeys(state.motion[static_cast<std::size_t>(index)].keys, *Member(j, "keys"), ptr + "/keys");
    } else if (blended) {
      Blend(state, index, *Member(j, "blend"), ptr + "/blend", depth + 1);
    }
    // A pose may stand alone or share its node with a constant or keyed root motion.
    if (posed) Pose(state.motion[static_cast<std::size_t>(index)], j, ptr);
    return index;
  }

  // "bones": { "LeftUpperLeg": [[normalizedTime, x, y, z], ...] } (Euler degrees
  // turned from the bone's rest rotation); "hipsHeight": [[normalizedTime, metres], ...].
  void Pose(MotionNode& node, const Json& j, const std::string& ptr) {
    if (const Json* bones = Member(j, "bones")) {
      const std::string bp = ptr + "/bones";
      ExpectObject(*bones, bp);
      for (const auto& [name, keys] : bones->items()) {
        const std::string tp = bp + "/" + name;
        BoneTrack track;
        // Also fills track.bone on success.
        if (!FindHumanBone(name, track.bone))
          ctx_.Fail(tp, "unknown bone \"" + name + "\"" + NearestSuffix(name, HumanBoneNames()));
        // Below the allowed range, so that a first key at time 0 passes the strictly-increasing
        // test. Each bone starts over with its own value.
        float previous = -1;
        KeyList(keys, tp, 4, "[normalizedTime, x, y, z] (Euler degrees from the rest pose)",
                [&](const Json& k, const std::string& kp) {
                  const float t = KeyTime(k, kp, previous);
                  const Vec3 euler(Number(k[1], kp + "/1"), Number(k[2], kp + "/2"), Number(k[3], kp + "/3"));
                  track.keys.push_back({t, Euler(euler)});
                });
        // Collected over all layers, states and blend children, since the flags belong to the
        // controller and are only set here, not cleared.
        out_.posedBones[static_cast<std::size_t>(track.bone)] = true;
        node.bones.push_back(std::move(track));
      }
    }
    if (const Json* hips = Member(j, "hipsHeight")) {
      float previous = -1;
      KeyList(*hips, ptr + "/hipsHeight", 2, "[normalizedTime, metres above the rest height]",
              [&](const Json& k, const std::string& kp) {
                const float t = KeyTime(k, kp, previous);
                node.hipsHeight.push_back({t, Number(k[1], kp + "/1")});
              });
      out_.posesHips = true;
    }
  }

  template <class ReadKey>
  void KeyList(const Json& keys, const std::string& ptr, std::size_t width, const char* form, ReadKey&& read) {
    // Checks the shape of a list of array keys and hands each key to `read` with its pointer. As
    // the width is verified first, the callbacks can index k[0] to k[width - 1] without testing.
    ExpectArray(keys, ptr);
    if (keys.empty()) ctx_.Fail(ptr, std::string("expected at least one key ") + form);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string kp = ptr + "/" + std::to_string(i);
      const Json& k = keys[i];
      if (!k.is_array() || k.size() != width)
        ctx_.Fail(kp, std::string("expected a key ") + form + ", found " +
                          (k.is_array() ? "an array of " + std::to_string(k.size()) : JsonTypeName(k)));
      read(k, kp);
    }
  }

  // Reads the time of a key and moves `previous` on to it, so the caller must keep one `previous`
  // for the whole list. Equal times are refused as well: 0.5 after 0.5 fails, which means two
  // neighbouring keys are a non-zero distance apart.
  float KeyTime(const Json& k, const std::string& kp, float& previous) {
    const float t = Number(k[0], kp + "/0");
    Within(t, 0, 1, kp + "/0", "normalizedTime");
    if (t <= previous) ctx_.Fail(kp + "/0", "keys must be in increasing time order");
    previous = t;
    return t;
  }

  // Root-motion keys are objects, not arrays, so they do not go through KeyList, but they keep the
  // same order and range rules. What a key leaves out is zero; it is not carried over from the key
  // before. The first key need not be at time 0.
  void MotionKeys(std::vector<RootMotionKey>& out, const Json& j, const std::string& ptr) {
    ExpectArray(j, ptr);
    if (j.empty()) ctx_.Fail(ptr, "expected at least one key");
    for (std::size_t i = 0; i < j.size(); ++i) {
      const std::string kp = ptr + "/" + std::to_string(i);
      const Json& k = j[i];
      ExpectObject(k, kp);
      Keys(k, kp, {"normalizedTime", "velocity", "angularSpeed"});
      RootMotionKey key;
      key.normalizedTime = Number(Required(k, "normalizedTime", kp), kp + "/normalizedTime");
      Within(key.normalizedTime, 0, 1, kp + "/normalizedTime", "normalizedTime");
      if (!out.empty() && key.normalizedTime <= out.back().normalizedTime)
        ctx_.Fail(kp + "/normalizedTime", "keys must be in increasing time order");
      if (const Json* v = Member(k, "velocity")) key.velocity = Vector(*v, kp + "/velocity");
      key.angularSpeed = Number(k, "angularSpeed", kp, 0);
      out.push_back(key);
    }
  }

  // Fills node `index` with a blend and appends its children through Motion, depth first. With two
  // children of which the first is itself a blend of two leaves, the outer blend is node 0, the
  // inner one 1, its leaves 2 and 3 and the second child 4, so the outer children are {1, 4}.
  void Blend(AnimatorState& state, int index, const Json& j, const std::string& ptr, int depth) {
    if (depth > kMaxBlendDepth)
      ctx_.Fail(ptr, "blends nest too deep (at most " + std::to_string(kMaxBlendDepth) + " levels)");
    ExpectObject(j, ptr);
    Keys(j, ptr, {"parameter", "children"});
    const int param =
        ParameterRef(j, "parameter", ptr, {AnimatorParameterType::Float}, "a blend parameter must be a float");
    state.motion[static_cast<std::size_t>(index)].blendParameter = param;
    const Json& children = Required(j, "children", ptr);
    ExpectArray(children, ptr + "/children");
    if (children.empty()) ctx_.Fail(ptr + "/children", "a blend needs at least one child");
    for (std::size_t i = 0; i < children.size(); ++i) {
      const std::string cp = ptr + "/children/" + std::to_string(i);
      const Json& c = children[i];
      ExpectObject(c, cp);
      Keys(c, cp, {"threshold", "velocity", "angularSpeed", "keys", "blend", "bones", "hipsHeight"});
      const float threshold = Number(Required(c, "threshold", cp), cp + "/threshold");
      // This reference holds only until the Motion call below, which may reallocate the nodes. The
      // order is therefore checked before the child is read.
      const auto& thresholds = state.motion[static_cast<std::size_t>(index)].thresholds;
      if (!thresholds.empty() && threshold <= thresholds.back())
        ctx_.Fail(cp + "/threshold", "thresholds must increase from one child to the next");
      // `depth` is passed on as it is; Motion adds one when the child is a blend.
      const int child = Motion(state, c, cp, depth);
      // `state.motion` may have grown: index again rather than hold a reference.
      state.motion[static_cast<std::size_t>(index)].thresholds.push_back(threshold);
      // Pushed in step with the threshold, so thresholds[i] belongs to children[i].
      state.motion[static_cast<std::size_t>(index)].children.push_back(child);
    }
  }

  void Event(AnimatorState& state, const Json& j, const std::string& ptr) {
    ExpectObject(j, ptr);
    Keys(j, ptr, {"call", "arg", "normalizedTime", "seconds"});
    AnimationEvent e;
    e.call = Name(j, "call", ptr);
    if (const Json* arg = Member(j, "arg")) {
      if (!arg->is_string()) ctx_.Fail(ptr + "/arg", "expected a string, found " + JsonTypeName(*arg));
      e.arg = arg->get<std::string>();
    }
    const Json* normalized = Member(j, "normalizedTime");
    const Json* seconds = Member(j, "seconds");
    // Exactly one of the two must be given; neither is refused further down.
    if (normalized && seconds) ctx_.Fail(ptr, "give the time as normalizedTime or as seconds, not both");
    if (normalized) {
      e.normalizedTime = Number(*normalized, ptr + "/normalizedTime");
      Within(e.normalizedTime, 0, 1, ptr + "/normalizedTime", "normalizedTime");
    } else if (seconds) {
      const float s = Number(*seconds, ptr + "/seconds");
      // Measured along one loop at speed 1; the state's speed plays no part.
      Within(s, 0, state.duration, ptr + "/seconds", "seconds");
      // An event at 0.3 seconds of a 1.2 second clip is stored as 0.25. The division is defined
      // because the duration is either the default 1 or was checked to be above 0.
      e.normalizedTime = s / state.duration;
    } else {
      ctx_.Fail(ptr, "missing key \"normalizedTime\" or \"seconds\"");
    }
    state.events.push_back(std::move(e));
  }

  void Behaviour(AnimatorState& state, const Json& j, const std::string& ptr) {
    ExpectObject(j, ptr);
    Keys(j, ptr, {"type", "fields"});
    const std::string typeName = Name(j, "type", ptr);
    const StateBehaviourType* type = behaviours_.Find(typeName);
    if (!type) {
      // With nothing registered there is no near name to suggest, so the message says that
      // instead.
      const auto names = behaviours_.Names();
      ctx_.Fail(ptr + "/type", "unknown state behaviour type \"" + typeName + "\"" +
                                   (names.empty() ? std::string(" (no state behaviour types are registered)")
                                                  : NearestSuffix(typeName, names)));
    }
    StateBehaviourDef desc;
    // A plain pointer: the registered type must outlive the controller.
    desc.type = type;
    desc.pointer = ptr;
    // The fields are kept as JSON, not as an instance, because the controller is shared while each
    // animator makes its own. Absent fields become an empty object, so both cases take the same
    // path below.
    if (const Json* fields = Member(j, "fields")) desc.fields = *fields;
    else desc.fields = Json::object();
    // One throwaway instance proves that every field reads.
    CreateStateBehaviour(*type, desc.fields, ctx_, ptr + "/fields");
    state.behaviours.push_back(std::move(desc));
  }

  // ---- Transitions ----------------------------------------------------------

  void Transition(AnimatorLayer& layer, const Json& j, const std::string& ptr) {
    ExpectObject(j, ptr);
    Keys(j, ptr, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
                  "canTransitionToSelf"});
    AnimatorTransition t;
    t.from = StateRef(layer, Name(j, "from", ptr), ptr + "/from", true);
    const std::string to = Name(j, "to", ptr);
    // "Any" would fail in StateRef too, but as an unknown state; this message says why it is
    // refused.
    if (to == "Any") ctx_.Fail(ptr + "/to", "a transition cannot lead to Any");
    t.to = StateRef(layer, to, ptr + "/to", false);
    if (const Json* conditions = Member(j, "conditions")) {
      ExpectArray(*conditions, ptr + "/conditions");
      for (std::size_t i = 0; i < conditions->size(); ++i)
        t.conditions.push_back(Condition((*conditions)[i], ptr + "/conditions/" + std::to_string(i)));
    }
    const Json* exitTime = Member(j, "exitTime");
    // Giving exitTime is enough to switch it on. hasExitTime alone keeps the default exit time of
    // 1, the end of the loop, and an exitTime beside an explicit false is refused as
    // contradictory.
    t.hasExitTime = Bool(j, "hasExitTime", ptr, exitTime != nullptr);
    if (exitTime) {
      if (!t.hasExitTime) ctx_.Fail(ptr + "/exitTime", "exitTime is given but hasExitTime is false");
      t.exitTime = Number(*exitTime, ptr + "/exitTime");
      // There is no upper limit, so values above 1 are accepted.
      if (t.exitTime < 0) ctx_.Fail(ptr + "/exitTime", "exitTime must not be negative");
    }
    t.duration = Number(j, "duration", ptr, 0.25f);
    if (t.duration < 0) ctx_.Fail(ptr + "/duration", "the duration must not be negative");
    t.fixedDuration = Bool(j, "fixedDuration", ptr, true);
    t.offset = Number(j, "offset", ptr, 0);
    Within(t.offset, 0, 1, ptr + "/offset", "the offset");
    // The key's presence is what counts: even a value of false is refused on a transition from a
    // named state.
    if (Member(j, "canTransitionToSelf")) {
      if (t.from != kAnyState)
        ctx_.Fail(ptr + "/canTransitionToSelf", "canTransitionToSelf applies to transitions from Any only");
      t.canTransitionToSelf = Bool(j, "canTransitionToSelf", ptr, false);
    }
    // A transition needs something that holds it back. From Any that has to be a condition, as
    // exit times are refused there; from a named state either a condition or an exit time will do.
    if (t.from == kAnyState) {
      if (t.hasExitTime) ctx_.Fail(ptr, "a transition from Any cannot have an exit time");
      if (t.conditions.empty()) ctx_.Fail(ptr, "a transition from Any needs at least one condition");
    } else if (t.conditions.empty() && !t.hasExitTime) {
      ctx_.Fail(ptr, "a transition needs a condition or an exit time");
    }
    // Taken before the push, so it is the position this transition is about to get: the third in
    // the file gets 2. It is entered in one list only, that of Any or that of its source state,
    // and both stay in file order.
    const int index = static_cast<int>(layer.transitions.size());
    if (t.from == kAnyState) layer.anyTransitions.push_back(index);
    else layer.states[static_cast<std::size_t>(t.from)].transitions.push_back(index);
    layer.transitions.push_back(std::move(t));
  }

  AnimatorCondition Condition(const Json& j, const std::string& ptr) {
    ExpectObject(j, ptr);
    Keys(j, ptr, {"parameter", "mode", "value"});
    AnimatorCondition c;
    // Every parameter type is accepted, so the message that would use the empty role text cannot
    // arise.
    c.parameter = ParameterRef(j, "parameter", ptr,
                               {AnimatorParameterType::Float, AnimatorParameterType::Int, AnimatorParameterType::Bool,
                                AnimatorParameterType::Trigger},
                               "");
    // The reference stays valid because no parameters are added once the layers are being read.
    const AnimatorParameter& p = out_.parameters[static_cast<std::size_t>(c.parameter)];
    const std::string mode = Name(j, "mode", ptr);
    struct Mode {
      const char* name;
      ConditionMode mode;
    };
    // The modes this parameter type offers. One table serves both the lookup and the suggestion,
    // so a wrong mode is answered only with names that fit the type; "equals" on a float fails,
    // for instance. "true" and "trigger" both map to If.
    std::vector<Mode> modes;
    switch (p.type) {
      case AnimatorParameterType::Bool: modes = {{"true", ConditionMode::If}, {"false", ConditionMode::IfNot}}; break;
      case AnimatorParameterType::Trigger: modes = {{"trigger", ConditionMode::If}}; break;
      case AnimatorParameterType::Float: modes = {{"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}}; break;
      case AnimatorParameterType::Int:
        modes = {{"equals", ConditionMode::Equals},
                 {"notEqual", ConditionMode::NotEqual},
                 {"greater", ConditionMode::Greater},
                 {"less", ConditionMode::Less}};
        break;
    }
    std::vector<std::string> names;
    bool found = false;
    for (const Mode& m : modes) {
      names.push_back(m.name);
      if (mode == m.name) {
        c.mode = m.mode;
        found = true;
      }
    }
    const std::string kind = std::string(ParameterTypeName(p.type));
    if (!found)
      ctx_.Fail(ptr + "/mode", "unknown mode \"" + mode + "\" for the " + kind + " \"" + p.name + "\"" +
                                   NearestSuffix(mode, names));
    const Json* value = Member(j, "value");
    // Numbers compare against a value; bools and triggers carry the whole test in the mode, so a
    // value there is an error.
    const bool needsValue = p.type == AnimatorParameterType::Float || p.type == AnimatorParameterType::Int;
    if (needsValue && !value) ctx_.Fail(ptr, "the mode \"" + mode + "\" needs a \"value\"");
    if (!needsValue && value) ctx_.Fail(ptr + "/value", "the mode \"" + mode + "\" takes no value");
    // `value` is not null in these two lines, since a numeric parameter without one has already
    // failed. Only the field of the matching type is set: "greater" 3 on an int gives intThreshold
    // 3 and leaves threshold at 0.
    if (p.type == AnimatorParameterType::Float) c.threshold = Number(*value, ptr + "/value");
    if (p.type == AnimatorParameterType::Int) ReadValue(c.intThreshold, *value, ctx_, ptr + "/value");
    return c;
  }

  ControllerContext& ctx_;
  bool movesRoot_ = false;  // the clip being read carries root motion somewhere
  const StateBehaviourRegistry& behaviours_;
  // Both the result and the table that names are resolved against while reading.
  AnimatorController& out_;
};

}  // namespace

// Parses and checks the text; `file` is not opened, it only supplies the controller's name and the
// prefix of messages. Returns null with `error` set on failure.
std::shared_ptr<const AnimatorController> ReadAnimatorController(std::string_view jsonText, const std::string& file,
                                                                 const Registry& registry, std::string& error) {
  auto controller = std::make_shared<AnimatorController>();
  // The stem drops the folder and the last extension: "animators/Walk.json" gives "Walk".
  controller->name = fs::path(file).stem().string();
  controller->file = file;
  ControllerContext ctx(registry, file);
  // Syntax errors are thrown as well, so all failures leave through the one handler below. A
  // ContentError is reported as it stands, while any other exception gets the file name put in
  // front.
  try {
    Json doc;
    if (!ParseJson(jsonText, doc, error)) throw ContentError(file + ": " + error);
    Parser(ctx, StateBehaviourTypes(registry), *controller).Controller(doc);
  } catch (const std::exception& e) {
    // A content error, or a value the JSON library refused to convert.
    error = dynamic_cast<const ContentError*>(&e) ? e.what() : file + ": " + e.what();
    return nullptr;
  }
  return controller;
}

std::shared_ptr<const AnimatorController> LoadAnimatorControllerFile(const std::string& path, const Registry& registry,
                                                                     std::string& error) {
  std::string text;
  if (!ReadContentFile(path, text, error)) {
    // The reason from the reader does not stand alone; the path is put in front to match the other
    // messages.
    error = path + ": " + error;
    return nullptr;
  }
  return ReadAnimatorController(text, path, registry, error);
}

// Loads each .json file directly in the folder and keeps only the messages; the controllers are
// dropped at once. A file that fails does not stop the rest, and it adds one message, that of its
// first error.
ControllerCheck CheckAnimatorControllers(const std::string& folder, const Registry& registry) {
  ControllerCheck check;
  std::vector<fs::path> files;
  std::error_code ec;
  // With `ec` passed, a folder that cannot be opened yields no entries instead of throwing, so the
  // result is then empty.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the messages come out in the same order on each
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    ++check.files;
    std::string error;
    if (!LoadAnimatorControllerFile(path.string(), registry, error)) check.errors.push_back(error);
  }
  return check;
}

// Builds the path of a controller file, or returns an empty string when the name cannot be one,
// which AnimatorSystem::Controller reports as its own error. ".." is refused anywhere in the name,
// so "a..b" fails too, but single dots are fine: "boss.v2" leads to "boss.v2.json".
std::string AnimatorControllerPath(const std::string& contentDir, std::string_view name) {
  if (name.empty() || name.size() > 200 || name.find("..") != std::string_view::npos) return {};
  // Separators are refused so that the name stays a single file name. The cast matters where char
  // is signed: bytes of UTF-8 names above 127 would be negative there and count as control
  // characters.
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return {};
  return (fs::path(contentDir) / "animators" / (std::string(name) + ".json")).string();
}

}  // namespace platform
