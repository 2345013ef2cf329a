// Content files written to break their reader: numbers past what a double or
// a field holds, trees too deep to walk, names that paths cannot tell apart.
// Each is refused with one message naming the file and the field, by the
// reader in play and by `zumbrel --check-content` alike.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// Decides the folder in ContentRelativePath: scenes, animators, or the content root for settings.
enum class ContentKind { Scene, Animator, Settings };

// One case: the file to write and the error expected for it. WriteContentFile returns the path
// that ExpectedMessage then needs.
struct HostileFile {
  std::string label;
  ContentKind kind;
  // Not used for the path of a Settings case, which is settings.json whatever stands here.
  std::string name;  // scene or controller name: the file is NAME.json
  std::string text;
  // The start of the one error; "{file}" stands for the file's path.
  std::string message;
};

inline std::string ContentRelativePath(const HostileFile& f) {
  switch (f.kind) {
    case ContentKind::Scene: return "scenes/" + f.name + ".json";
    case ContentKind::Animator: return "animators/" + f.name + ".json";
    case ContentKind::Settings: return "settings.json";
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a new kind is not handled.
  return {};
}

// Writes the file into the content folder `dir`; returns its path.
inline std::string WriteContentFile(const std::string& dir, const HostileFile& f) {
  const std::filesystem::path path = std::filesystem::path(dir) / ContentRelativePath(f);
  // Makes the scenes or animators folder when it is missing, and does nothing when it is there.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode writes the bytes as given, with no newline translation. The temporary stream
  // closes at the end of this statement, so its buffer is flushed before the path is returned.
  std::ofstream(path, std::ios::binary) << f.text;
  return path.string();
}

// The result is only the beginning of the error, so compare it as a prefix: the syntax cases stop
// after "not valid JSON: " and leave the parser's own wording open.
inline std::string ExpectedMessage(const HostileFile& f, const std::string& path) {
  std::string m = f.message;
  // 6 is the length of "{file}". Only the first marker is replaced, and a message without one
  // comes back unchanged.
  if (const auto at = m.find("{file}"); at != std::string::npos) m.replace(at, 6, path);
  return m;
}

// One object holding one component with the given fields.
inline std::string SceneWithComponent(const std::string& type, const std::string& fields) {
  // `fields` goes in verbatim and must be a whole JSON object, braces included. The component
  // always sits at /objects/0/components/0, the prefix of the paths expected below.
  return R"({ "scene": "Hostile", "objects": [ { "name": "A", "components": [ { "type": ")" + type +
         R"(", "fields": )" + fields + " } ] } ] }";
}

// Makes a single chain in which each object is the only child of the one before; the second loop
// closes what the first opened. A depth of 2 gives N holding N, whose list of children is empty.
inline std::string NestedScene(int depth) {
  std::string text = R"({ "scene": "Hostile", "objects": [ )";
  for (int i = 0; i < depth; ++i) text += R"({ "name": "N", "children": [ )";
  for (int i = 0; i < depth; ++i) text += " ] }";
  return text + " ] }";
}

// The number cases fail at different stages. 1e400 is past a double, so parsing fails and no field
// is named. 1e308 fits a double but not a float (about 3.4e38), so it is refused with its field's
// path. 3e38 fits a float and is refused only by the field's own range. Scene texts call
// themselves "Hostile" like their file, so that only the intended error arises; the case with
// "Other" breaks this on purpose. The scene cases share one file name, so a folder holds one of
// them at a time.
inline std::vector<HostileFile> HostileContentFiles() {
  // A double ends near 1.8e308, a number of 309 digits, so 400 digits overflow it without any
  // exponent.
  const std::string digits(400, '7');
  // The expected path goes 100 child steps below the root object although the file nests 5000
  // objects: the error names the place where the limit is met, not the innermost object.
  std::string deepPointer = "/objects/0";
  for (int i = 0; i < 100; ++i) deepPointer += "/children/0";
  // Left open after "kind" so that two cases can add a number and the closing brackets.
  // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit value.
  const std::string tween = R"({ "tweens": [ { "target": "@/A", "kind": )";
  return {
      {"a number past a double", ContentKind::Scene, "Hostile",
       R"({ "scene": "Hostile", "objects": [ { "name": "A", "position": [1e400, 0, 0] } ] })",
       "{file}: not valid JSON: "},
      {"a long run of digits", ContentKind::Scene, "Hostile",
       R"({ "scene": "Hostile", "objects": [ { "name": "A", "scale": [)" + digits + ", 1, 1] } ] }",
       "{file}: not valid JSON: "},
      {"a number past a float", ContentKind::Scene, "Hostile",
       R"({ "scene": "Hostile", "objects": [ { "name": "A", "rotation": [0, 1e308, 0] } ] })",
       "{file}: /objects/0/rotation/1: number 1e+308 out of range"},
      {"objects nested thousands deep", ContentKind::Scene, "Hostile", NestedScene(5000),
       "{file}: " + deepPointer + ": objects nest too deep (at most 100 levels of children)"},
      {"a navigation cell of 1e-30", ContentKind::Scene, "Hostile",
       SceneWithComponent("NavigationMeshSettings", R"({ "cellSize": 1e-30 })"),
       "{file}: /objects/0/components/0/fields/cellSize: expected a value from 0.01 to 10, found 1e-30"},
      {"an agent 3e38 tall", ContentKind::Scene, "Hostile",
       SceneWithComponent("NavigationMeshSettings", R"({ "agentHeight": 3e38 })"),
       "{file}: /objects/0/components/0/fields/agentHeight: expected a value from 0.01 to 100, found 3e+38"},
      {"a particle rate of 3e38", ContentKind::Scene, "Hostile",
       SceneWithComponent("ParticleSystem", R"({ "rateOverTime": 3e38 })"),
       "{file}: /objects/0/components/0/fields/rateOverTime: expected a value from 0 to 1e+06, found 3e+38"},
      {"a shake of 3e38 cycles a second", ContentKind::Scene, "Hostile",
       SceneWithComponent("ImpulseSource", R"({ "frequency": 3e38 })"),
       "{file}: /objects/0/components/0/fields/frequency: expected a value from 0 to 1000, found 3e+38"},
      {"an enum number of 64 bits", ContentKind::Scene, "Hostile",
       SceneWithComponent("TweenAnimation", tween + "18446744073709551615 } ] }"),
       "{file}: /objects/0/components/0/fields/tweens/0/kind: no TweenKind has the number 18446744073709551615; "
       "names: Move, Scale, Rotate, Fade, Color, Fill, Size"},
      {"an enum number of no value", ContentKind::Scene, "Hostile",
       SceneWithComponent("TweenAnimation", tween + "7 } ] }"),
       "{file}: /objects/0/components/0/fields/tweens/0/kind: no TweenKind has the number 7; "
       "names: Move, Scale, Rotate, Fade, Color, Fill, Size"},
      {"a reference through siblings of one name", ContentKind::Scene, "Hostile",
       R"({ "scene": "Hostile", "objects": [ { "name": "A" }, { "name": "A" }, { "name": "B", "components": [
            { "type": "TweenAnimation", "fields": { "tweens": [ { "target": "@/A" } ] } } ] } ] })",
       "{file}: /objects/2/components/0/fields/tweens/0/target: 2 objects are named \"A\" at the scene root; "
       "a reference must name one: rename the others"},
      {"a name holding a slash", ContentKind::Scene, "Hostile",
       R"({ "scene": "Hostile", "objects": [ { "name": "Left/Right" } ] })",
       "{file}: /objects/0/name: a name must be non-empty and hold no '/' or '#'"},
      {"a scene named unlike its file", ContentKind::Scene, "Hostile", R"({ "scene": "Other", "objects": [] })",
       "{file}: /scene: the file names the scene \"Other\" but is loaded as \"Hostile\""},
      {"a controller number past a double", ContentKind::Animator, "hostile",
       R"({ "parameters": [ { "name": "Speed", "type": "float", "default": -1e400 } ],
            "layers": [ { "name": "Base Layer", "states": [ { "name": "Idle" } ] } ] })",
       "{file}: not valid JSON: "},
      {"a controller number past a float", ContentKind::Animator, "hostile",
       R"({ "parameters": [ { "name": "Speed", "type": "float", "default": 1e300 } ],
            "layers": [ { "name": "Base Layer", "states": [ { "name": "Idle" } ] } ] })",
       "{file}: /parameters/0/default: number 1e+300 out of range"},
      {"settings with a number past a double", ContentKind::Settings, "settings", R"({ "values": { "A": 1e999 } })",
       "{file}: not valid JSON: "},
  };
}

}  // namespace testing_support
