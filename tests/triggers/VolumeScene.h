// Scenes for the toolkit's tests: a 2 m trigger box at the origin carrying
// the components under test, a "Say" object whose calls write their text to
// the log (so a test reads what fired, in order), and visitors: kinematic
// bodies parked 10 m out that a test moves into the volume and out again.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/log/Log.h"
#include "support/Testing.h"

namespace triggers_test {

// One call in an event list that logs `text`.
inline std::string Say(const std::string& text) {
  return R"({ "target": "@/Say#DemoTimer", "call": "Say", "arg": ")" + text + R"(" })";
}
// The logger itself (a disabled timer: only its Say operation is used).
inline std::string SayObject() { return R"({ "name": "Say", "components": [ { "type": "DemoTimer", "enabled": false } ] })"; }

// A kinematic body with a 0.5 m box on itself, or (colliderChild) on an untagged child "Hand".
inline std::string Visitor(const std::string& name, const std::string& tag, bool colliderChild = false,
                           const std::string& extraComponents = "") {
  const std::string box = R"({ "type": "BoxCollider", "fields": { "size": [0.5, 0.5, 0.5] } })";
  std::string o = R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [10, 0, 0], "components": [
      { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } })";
  if (!colliderChild) o += ", " + box;
  o += extraComponents + " ]";
  if (colliderChild) o += R"(, "children": [ { "name": "Hand", "components": [ )" + box + " ] } ]";
  return o + " }";
}

// `components`: the volume's components after its trigger box (comma-first);
// `objects`: more root objects (comma-first).
inline std::string VolumeScene(const std::string& components, const std::string& objects) {
  return R"({ "scene": "Volumes", "objects": [ )" + SayObject() + R"(,
    { "name": "Volume", "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } } )" +
         components + " ] } " + objects + " ] }";
}

// Moves a visitor (its world position) and runs frames of one physics step each,
// enough for the volume to hear it.
inline void MoveTo(testing_support::TestEngine& t, platform::GameObject& visitor, platform::Vec3 at) {
  visitor.Node().SetPosition(at);
  t.Frames(2, platform::Clock::kFixedStep);
}
inline void MoveTo(testing_support::TestEngine& t, const std::string& path, platform::Vec3 at) {
  MoveTo(t, t.Object(path), at);
}
inline void MoveIn(testing_support::TestEngine& t, const std::string& path) { MoveTo(t, path, platform::Vec3(0)); }
inline void MoveOut(testing_support::TestEngine& t, const std::string& path) {
  MoveTo(t, path, platform::Vec3(10, 0, 0));
}

// What the Say object wrote since the log was last cleared.
inline std::vector<std::string> Said(testing_support::TestEngine& t) { return t.log().Texts(); }

}  // namespace triggers_test
