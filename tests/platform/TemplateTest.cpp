// Templates: an object tree held once in content/templates, instantiated by
// scene objects that replace its root's keys, add to it and override values
// by path; and the messages a level designer gets for each mistake.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/SceneLoader.h"
#include "platform/content/Settings.h"
#include "platform/ik/LookAtIK.h"
#include "platform/scene/GameObject.h"
#include "support/DemoTypes.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

// Creates the folders first, because opening a file does not, and replaces a file that is already
// there. The stream closes at the end of the statement, so the text is on disk when the function
// returns.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A lamp: a post that looks at its own bulb and ticks itself.
const char* kLamp = R"({ "description": "a street lamp",
  "object": { "name": "Lamp", "layer": "Obstacle", "position": [0, 0, 0],
    "components": [
      { "type": "LookAtIK", "fields": { "target": "@./Bulb", "head": "@." } },
      { "type": "DemoTimer", "fields": { "Interval": 2, "OnTick": [ { "target": "@.#DemoTimer", "call": "Say", "arg": "lit" } ] } } ],
    "children": [ { "name": "Bulb", "position": [0, 4, 0], "components": [] } ] } })";

// A corner: two lamps of its own, the second moved.
const char* kCorner = R"({ "object": { "name": "Corner",
    "children": [ { "name": "North", "template": "lamp" },
                  { "name": "South", "template": "lamp", "overrides": { "Bulb/position": [0, 3, 0] } } ] } })";

// Gives each test a content folder of its own with two good templates and an engine that reads
// from it. The folder is declared before the engine, so it outlives it.
struct Templates : ::testing::Test {
  TempDir content;
  std::unique_ptr<TestEngine> t;
  void SetUp() override {
    // The real settings file is used, so layer and tag names in these tests are those of the
    // game's content. It has to be in place before the engine is built on this folder.
    fs::copy_file(fs::path(ZUMBREL_CONTENT_DIR) / "settings.json", fs::path(content.Path()) / "settings.json");
    Write(fs::path(content.Path()) / "templates" / "lamp.json", kLamp);
    Write(fs::path(content.Path()) / "templates" / "corner.json", kCorner);
    EngineOptions options;
    options.contentDir = content.Path();
    // Built here and not as a plain member, because the folder must be filled before the engine
    // starts.
    t = std::make_unique<TestEngine>(options);
  }
  // Works while the engine is running: a template's file is read when a load or check asks for it,
  // not at startup.
  void AddTemplate(const std::string& name, const std::string& text) {
    Write(fs::path(content.Path()) / "templates" / (name + ".json"), text);
  }
  // Wraps the given objects in a scene called town.json. A mistake in the scene is reported under
  // that name, while one inside a template is reported under the template's own file. As the log
  // is cleared first, the error returned belongs to this load.
  std::string LoadError(const std::string& objects) {
    t->log().Clear();
    EXPECT_EQ(t->engine().Scenes().LoadNow(R"({ "scene": "S", "objects": [ )" + objects + " ] }", "town.json"), nullptr);
    for (const auto& e : t->log().Entries())
      if (e.level == LogLevel::Error) return e.text;
    return "(no error)";
  }
  std::string Lamps() const { return (fs::path(content.Path()) / "templates" / "lamp.json").string(); }
};

TEST_F(Templates, EachInstanceIsItsOwnTreeWithItsKeysAdditionsAndOverrides) {
  // Lamp A changes only name and position, so it shows what comes straight from the template. Lamp
  // B uses all the ways to change an instance: keys that replace the root's, added components and
  // children, and overrides. An override path is "child/key" for an object's key and "#Type/field"
  // for a component of the root. Block holds a template instance that gives no name.
  t->Load(R"({ "scene": "Street", "objects": [
    { "name": "Lamp A", "template": "lamp", "position": [5, 0, 1] },
    { "name": "Lamp B", "template": "lamp", "position": [-5, 0, 1], "layer": "Default", "active": false,
      "components": [ { "type": "DemoProbe" } ],
      "children": [ { "name": "Sign", "position": [1, 2, 0] } ],
      "overrides": { "Bulb/position": [0, 6, 0], "#DemoTimer/Interval": 7.5, "Bulb/scale": [2, 2, 2] } },
    { "name": "Block", "children": [ { "template": "corner" } ] } ] })");

  GameObject& a = t->Object("Lamp A");
  EXPECT_EQ(a.Node().Position(), Vec3(5, 0, 1));
  EXPECT_EQ(a.Layer(), t->engine().GetSettings().LayerIndex("Obstacle")) << "the template's layer";
  // The bulb keeps its template offset under the moved root: (5, 0, 1) + (0, 4, 0) = (5, 4, 1).
  EXPECT_EQ(t->Object("Lamp A/Bulb").Node().Position(), Vec3(5, 4, 1));
  EXPECT_FLOAT_EQ(a.GetComponent<testing_support::DemoTimer>()->Interval, 2);
  // Its own references point into its own tree.
  EXPECT_EQ(a.GetComponent<LookAtIK>()->target.Get(), &t->Object("Lamp A/Bulb").Node());
  EXPECT_EQ(a.GetComponent<LookAtIK>()->head.Get(), &a.Node());
  ASSERT_EQ(a.GetComponent<testing_support::DemoTimer>()->OnTick.Calls().size(), 1u);
  // The stored target is an id, so it is compared with the id of this instance's own timer.
  EXPECT_EQ(a.GetComponent<testing_support::DemoTimer>()->OnTick.Calls()[0].target, a.GetComponent<testing_support::DemoTimer>()->Id());

  GameObject& b = t->Object("Lamp B");
  EXPECT_FALSE(b.ActiveSelf());
  EXPECT_EQ(b.Layer(), t->engine().GetSettings().LayerIndex("Default")) << "the scene's key replaces the template's";
  // Overrides set the local value, so the check reads the local position and not the world one.
  EXPECT_EQ(t->Object("Lamp B/Bulb").Node().LocalPosition(), Vec3(0, 6, 0));
  EXPECT_EQ(t->Object("Lamp B/Bulb").Node().LocalScale(), Vec3(2, 2, 2));
  EXPECT_FLOAT_EQ(b.GetComponent<testing_support::DemoTimer>()->Interval, 7.5f);
  EXPECT_NE(b.GetComponent<testing_support::DemoProbe>(), nullptr) << "components added after the template's";
  EXPECT_EQ(t->Object("Lamp B/Sign").Node().LocalPosition(), Vec3(1, 2, 0));
  // Additions and overrides do not disturb the template's own references: Lamp B looks at its own
  // bulb, not at Lamp A's.
  EXPECT_EQ(b.GetComponent<LookAtIK>()->target.Get(), &t->Object("Lamp B/Bulb").Node());
  // Checked after Lamp B was given 7.5, to show that instances do not share the template's values.
  EXPECT_FLOAT_EQ(a.GetComponent<testing_support::DemoTimer>()->Interval, 2) << "one instance's override leaves the others";

  // A template of templates: the root keeps the template's name when the scene gives none.
  EXPECT_EQ(t->Object("Block/Corner/North/Bulb").Node().LocalPosition(), Vec3(0, 4, 0));
  // This override is written in the corner template, not in the scene. It moves the bulb of South
  // to height 3, while North keeps the lamp's 4.
  EXPECT_EQ(t->Object("Block/Corner/South/Bulb").Node().LocalPosition(), Vec3(0, 3, 0));
  // In a nested template "@." means the root of the lamp, not of the corner that holds it, so
  // South finds its own bulb.
  EXPECT_EQ(t->Object("Block/Corner/South").GetComponent<LookAtIK>()->target.Get(),
            &t->Object("Block/Corner/South/Bulb").Node());
}

TEST_F(Templates, MistakesStopTheLoadWithOneMessageNamingTheFileThePointerAndTheNearestNames) {
  // The broken templates can lie side by side, because a template is examined only when a scene
  // names it. Their names still matter: the unknown-template case below lists the nearest of them,
  // so adding or renaming one may change that message.
  AddTemplate("loop", R"({ "object": { "name": "Loop", "children": [ { "name": "Again", "template": "loop" } ] } })");
  AddTemplate("absolute", R"({ "object": { "name": "A", "components": [ { "type": "LookAtIK", "fields": { "target": "@/Sun" } } ] } })");
  AddTemplate("typo", R"({ "object": { "name": "T", "components": [ { "type": "DemoTimer", "fields": { "Intervall": 1 } } ] } })");
  AddTemplate("dangling", R"({ "object": { "name": "D", "components": [ { "type": "LookAtIK", "fields": { "target": "@./Bulp" } } ],
    "children": [ { "name": "Bulb" } ] } })");
  AddTemplate("bare", R"({ "objects": [] })");
  const std::string dir = (fs::path(content.Path()) / "templates").string();
  // The first member is a label for failure output and takes no part in the comparison.
  struct Case {
    const char* what;
    std::string objects;
    std::string message;
  };
  // An override's key contains a slash, which a JSON pointer writes as ~1: "Blub/position" becomes
  // Blub~1position. Errors in the scene point into town.json, and errors in a template point into
  // its file from /object. Even there the root goes by the instance's name, which is why the
  // dangling reference is reported as missing under "L" and not under "D".
  const std::vector<Case> cases = {
      {"unknown template", R"({ "name": "L", "template": "lmap" })",
       "town.json: /objects/0/template: no template \"lmap\" in " + dir + "; nearest: lamp, loop, bare"},
      {"template not a name", R"({ "name": "L", "template": 3 })",
       "town.json: /objects/0/template: expected the name of a template in content/templates"},
      {"override path", R"({ "name": "L", "template": "lamp", "overrides": { "Blub/position": [0, 1, 0] } })",
       "town.json: /objects/0/overrides/Blub~1position: no object \"Blub\" under \"L\"; nearest: Bulb"},
      {"override type", R"({ "name": "L", "template": "lamp", "overrides": { "#DemoTimr/Interval": 1 } })",
       "town.json: /objects/0/overrides/#DemoTimr~1Interval: unknown component type \"DemoTimr\"; nearest: DemoTimer"},
      {"override missing component", R"({ "name": "L", "template": "lamp", "overrides": { "Bulb#DemoTimer/Interval": 1 } })",
       "town.json: /objects/0/overrides/Bulb#DemoTimer~1Interval: \"Bulb\" has no DemoTimer"},
      {"override field", R"({ "name": "L", "template": "lamp", "overrides": { "#DemoTimer/Intervall": 1 } })",
       "town.json: /objects/0/overrides/#DemoTimer~1Intervall: unknown field \"Intervall\" of DemoTimer; nearest: Interval, Repeat, OnTick"},
      {"override value", R"({ "name": "L", "template": "lamp", "overrides": { "#DemoTimer/Interval": "soon" } })",
       "town.json: /objects/0/overrides/#DemoTimer~1Interval: expected a number, found a string"},
      {"override key", R"({ "name": "L", "template": "lamp", "overrides": { "Bulb/positon": [0, 1, 0] } })",
       "town.json: /objects/0/overrides/Bulb~1positon: unknown key \"positon\" of an object; give \"path#Type/field\" for a "
       "component's field; nearest: position, rotation, tag"},
      {"override form", R"({ "name": "L", "template": "lamp", "overrides": { "Bulb#DemoTimer": 1 } })",
       "town.json: /objects/0/overrides/Bulb#DemoTimer: expected \"path#Type/field\""},
      {"override reference", R"({ "name": "L", "template": "lamp", "overrides": { "#LookAtIK/target": "@/Nowhere" } })",
       "town.json: /objects/0/overrides/#LookAtIK~1target: no object \"Nowhere\" at the scene root; nearest: L"},
      {"overrides without template", R"({ "name": "L", "overrides": {} })",
       "town.json: /objects/0/overrides: overrides apply to a template's instance; this object has no \"template\""},
      {"a template holding itself", R"({ "name": "L", "template": "loop" })",
       (fs::path(dir) / "loop.json").string() + ": /object/children/0/template: template \"loop\" holds itself"},
      {"a scene reference in a template", R"({ "name": "L", "template": "absolute" })",
       (fs::path(dir) / "absolute.json").string() +
           ": /object/components/0/fields/target: a template names its own objects as \"@./path\"; set references to "
           "the scene's objects as overrides"},
      {"a mistake inside the template", R"({ "name": "L", "template": "typo" })",
       (fs::path(dir) / "typo.json").string() +
           ": /object/components/0/fields/Intervall: unknown field \"Intervall\" of DemoTimer; nearest: Interval, Repeat, OnTick"},
      {"a dangling reference inside the template", R"({ "name": "L", "template": "dangling" })",
       (fs::path(dir) / "dangling.json").string() + ": /object/components/0/fields/target: no object \"Bulp\" under \"L\"; nearest: Bulb"},
      {"a template without its object", R"({ "name": "L", "template": "bare" })",
       (fs::path(dir) / "bare.json").string() + ": /objects: unknown key \"objects\"; nearest: object, description"},
  };
  for (const Case& c : cases) {
    // Adds the case's label to a failure, since several of the messages look much alike.
    SCOPED_TRACE(c.what);
    const std::string got = LoadError(c.objects);
    // The nearest component types grow as types are added: only the first is fixed.
    if (c.message.ends_with("nearest: DemoTimer")) EXPECT_EQ(got.substr(0, c.message.size()), c.message);
    else EXPECT_EQ(got, c.message);
  }
}

TEST_F(Templates, EachTemplateIsCheckedOnItsOwn) {
  std::string error;
  // Checks a template without a scene. The corner also needs the lamp to be found and accepted.
  EXPECT_TRUE(t->engine().Scenes().CheckTemplate("lamp", error)) << error;
  EXPECT_TRUE(t->engine().Scenes().CheckTemplate("corner", error)) << error;
  // Written after the checks above, and still found by the next one.
  AddTemplate("typo", R"({ "object": { "name": "T", "layer": "Watr" } })");
  // No instance is involved, so the pointer starts at /object in the template's own file, and the
  // reason comes back through the second argument.
  EXPECT_FALSE(t->engine().Scenes().CheckTemplate("typo", error));
  EXPECT_EQ(error, (fs::path(content.Path()) / "templates" / "typo.json").string() +
                       ": /object/layer: unknown layer \"Watr\"; nearest: Water, UI, Player");
  // Names come sorted and without their extension. The faulty template is listed too, so being
  // listed says nothing about whether a template is valid.
  EXPECT_EQ(TemplateNames(content.Path()), (std::vector<std::string>{"corner", "lamp", "typo"}));
}

}  // namespace
