// Reads and checks animator controller files (content/animators/NAME.json).
// Any problem stops the read with one message naming the file, the JSON
// pointer and the nearest valid names, so a malformed file never reaches an
// animator.
//
//   { "description": "...",
//     "parameters": [ { "name": "Walk", "type": "float", "default": 0 } ],
//     "layers": [ { "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//       "states": [ { "name": "Idle", "speed": 1, "speedParameter": "Pace",
//                     "clip": { "duration": 1, "loop": true, "velocity": [0, 0, 0], "angularSpeed": 0 },
//                     "events": [ { "call": "Step", "arg": "Left", "normalizedTime": 0.5 } ],
//                     "behaviours": [ { "type": "SomeBehaviour", "fields": { } } ] } ],
//       "transitions": [ { "from": "Idle" or "Any", "to": "Walk",
//                          "conditions": [ { "parameter": "Walk", "mode": "greater", "value": 0.1 } ],
//                          "hasExitTime": false, "exitTime": 1, "duration": 0.25,
//                          "fixedDuration": true, "offset": 0, "canTransitionToSelf": false } ] } ] }
//
// A clip's root motion is one of: "velocity" and/or "angularSpeed"; "keys"
// [{ "normalizedTime", "velocity", "angularSpeed" }]; or "blend"
// { "parameter": FLOAT, "children": [{ "threshold", <root motion> }] }.
// A clip (or a blend child) may also pose the humanoid bones:
// "bones": { "LeftUpperLeg": [[normalizedTime, x, y, z], ...] } turns each bone
// from its rest rotation by Euler degrees, and "hipsHeight": [[normalizedTime,
// metres], ...] raises the hips above their rest height. A looping clip's
// keys wrap from the last back to the first.
// Events take "normalizedTime" or "seconds". Condition modes: bool "true",
// "false"; trigger "trigger"; float "greater", "less"; int "equals",
// "notEqual", "greater", "less".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"

namespace platform {

class Registry;

// Null with `error` set when the text is not a valid controller. `file`
// names the file in messages; its stem becomes the controller's name.
// State behaviour types are looked up in StateBehaviourTypes(registry).
std::shared_ptr<const AnimatorController> ReadAnimatorController(std::string_view jsonText, const std::string& file,
                                                                 const Registry& registry, std::string& error);
std::shared_ptr<const AnimatorController> LoadAnimatorControllerFile(const std::string& path, const Registry& registry,
                                                                     std::string& error);

struct ControllerCheck {
  int files = 0;
  std::vector<std::string> errors;  // one per bad file, in file-name order
};
// Checks every *.json of `folder`; a missing folder holds no files.
ControllerCheck CheckAnimatorControllers(const std::string& folder, const Registry& registry);

// contentDir/animators/NAME.json; empty when `name` could leave that folder.
std::string AnimatorControllerPath(const std::string& contentDir, std::string_view name);

}  // namespace platform
