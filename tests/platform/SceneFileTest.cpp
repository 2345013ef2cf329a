// Scene files: what a level designer sees when a file is wrong, and how a
// good file becomes live.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/Registry.h"
#include "platform/content/SceneLoader.h"
#include "platform/register_types.h"
#include "support/DemoTypes.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Loads text that must fail and returns the first error logged. The log is cleared first, or an
// earlier case's error would be returned in place of this one's. The second argument of LoadNow is
// the file name that messages start with.
std::string LoadError(TestEngine& t, const std::string& json) {
  t.log().Clear();
  Scene* s = t.engine().Scenes().LoadNow(json, "bad.json");
  EXPECT_EQ(s, nullptr);
  for (const auto& e : t.log().Entries())
    if (e.level == LogLevel::Error) return e.text;
  // A load that logs no error gives this text, so the comparison fails with a readable value.
  return "(no error)";
}

TEST(SceneFile, MalformedFilesStopTheLoadWithOneMessageNamingFilePointerAndNearestNames) {
  // The message is the full expected text, or its fixed beginning for the cases the loop below
  // compares by prefix.
  struct Case {
    std::string json;
    std::string message;
  };
  // Opens the scene and its object array, so a case supplies the object and the closing brackets,
  // and its pointers start at /objects/0.
  const std::string head = R"({ "scene": "S", "objects": [ )";
  // The cases go from the shape of the whole file down to objects, components, fields, references
  // and event calls. A pointer names the exact spot: /objects/0/components/0/fields/OnTick/0/call
  // is the call key of the first OnTick entry in the first component of the first object.
  // Suggested names come closest first. The last case is cut off in the middle of an object, and
  // its message goes on with the parser's own words.
  const std::vector<Case> cases = {
      {"[1, 2]", "bad.json: /: expected a scene object {\"scene\", \"objects\"}"},
      {R"({ "scene": "S" })", "bad.json: /objects: expected an array of objects"},
      {R"({ "scene": "S", "objects": [], "extra": 1 })", "bad.json: /extra: unknown key \"extra\"; nearest: scene, objects"},
      {head + R"({ "components": [] } ] })", "bad.json: /objects/0/name: every object needs a name"},
      {head + R"({ "name": "A", "tag": "Playr" } ] })",
       "bad.json: /objects/0/tag: unknown tag \"Playr\"; nearest: Player, Water, Player Car"},
      {head + R"({ "name": "A", "layer": "Watr" } ] })",
       "bad.json: /objects/0/layer: unknown layer \"Watr\"; nearest: Water, UI, Player"},
      {head + R"({ "name": "A", "position": [1, 2] } ] })",
       "bad.json: /objects/0/position: expected an array of 3 numbers, found an array"},
      {head + R"({ "name": "A", "components": [ { "type": "DemoTimr" } ] } ] })",
       "bad.json: /objects/0/components/0/type: unknown component type \"DemoTimr\"; nearest: DemoTimer"},
      {head + R"({ "name": "A", "components": [ { "type": "DemoTimer", "fields": { "Intervall": 2 } } ] } ] })",
       "bad.json: /objects/0/components/0/fields/Intervall: unknown field \"Intervall\" of DemoTimer; nearest: Interval, Repeat, OnTick"},
      {head + R"({ "name": "A", "components": [ { "type": "DemoTimer", "fields": { "Interval": "soon" } } ] } ] })",
       "bad.json: /objects/0/components/0/fields/Interval: expected a number, found a string"},
      {head + R"({ "name": "A", "components": [ { "type": "DemoTimer", "fields": { "Repeat": 1.5 } } ] } ] })",
       "bad.json: /objects/0/components/0/fields/Repeat: expected a whole number, found a number"},
      {head + R"({ "name": "Hub", "components": [ { "type": "DemoProbe", "fields": { "player": "@/Playr" } } ] },
                 { "name": "Player" } ] })",
       "bad.json: /objects/0/components/0/fields/player: no object \"Playr\" at the scene root; nearest: Player, Hub"},
      {head + R"({ "name": "A", "components": [ { "type": "DemoTimer", "fields": { "OnTick": [
                 { "target": "@/A#DemoTimer", "call": "Sai", "arg": "x" } ] } } ] } ] })",
       "bad.json: /objects/0/components/0/fields/OnTick/0/call: unknown operation \"Sai\" of DemoTimer; nearest: Say, SetEnabled"},
      {head + R"({ "name": "A", "components": [ { "type": "DemoTimer", "fields": { "OnTick": [
                 { "target": "@/A#DemoTimer", "call": "Say", "arg": 3 } ] } } ] } ] })",
       "bad.json: /objects/0/components/0/fields/OnTick/0/arg: Say takes a string"},
      {head + R"({ "name": "A", "components": [ { "type": "DemoTimer", "fields": { "OnTick": [
                 { "target": "@/A", "call": "SetActive" } ] } } ] } ] })",
       "bad.json: /objects/0/components/0/fields/OnTick/0/arg: SetActive takes true or false"},
      {head + R"({ "name": "A", "components": [ { "type": "DemoTimer", "fields": { "OnTick": [
                 { "target": "@/A#DemoProbe", "call": "SetEnabled", "arg": false } ] } } ] } ] })",
       "bad.json: /objects/0/components/0/fields/OnTick/0/target: \"A\" has no DemoProbe"},
      {R"({ "scene": "S", "objects": [ { "name": "A" )", "bad.json: not valid JSON: "},
  };
  // One engine serves all the cases, so whatever a failed load left behind would still be there
  // for the check at the end.
  TestEngine t;
  for (const auto& c : cases) {
    const std::string got = LoadError(t, c.json);
    // Messages ending in a space, or naming the nearest component types (which grow as
    // types are added), are checked up to their fixed beginning.
    if (c.message.back() == ' ' || c.message.find("component type") != std::string::npos)
      EXPECT_EQ(got.rfind(c.message, 0), 0u) << got;
    else EXPECT_EQ(got, c.message) << c.json;
  }
  // Nothing of the failed loads is left behind.
  EXPECT_TRUE(t.engine().Scenes().Loaded().empty());
}

TEST(SceneFile, ReferencesResolveBeforeAnyMomentAndCreatedIsDeferredForInactiveObjects) {
  TestEngine t;
  // Hub comes before the object it refers to, so the reference can be resolved only once the whole
  // tree has been built. Player is inactive and must still be found.
  t.Load(R"({ "scene": "S", "objects": [
    { "name": "Hub", "components": [ { "type": "DemoProbe", "fields": { "player": "@/World/Player" } } ] },
    { "name": "World", "children": [ { "name": "Player", "active": false,
        "components": [ { "type": "DemoProbe" } ] } ] } ] })");
  auto* hub = t.Object("Hub").GetComponent<testing_support::DemoProbe>();
  GameObject& player = t.Object("World/Player");
  EXPECT_EQ(hub->player.Get(), &player);
  t.Frames(2);
  EXPECT_EQ(t.log().Count("Player first frame"), 0u);  // inactive: not created, no first frame
  player.SetActive(true);
  // The first-frame moment was held back, not lost: it runs in the first frame after activation,
  // and once.
  t.Frames(1);
  EXPECT_EQ(t.log().Count("Player first frame"), 1u);
}

TEST(SceneFile, EventListsRunConfiguredCallsThenListenersAndSkipGoneTargets) {
  TestEngine t;
  // The timer ticks every 0.5 seconds, twice in all. The middle call names an object that exists
  // at load, so the file is accepted, and its target disappears only afterwards.
  t.Load(R"({ "scene": "S", "objects": [
    { "name": "Clock", "components": [ { "type": "DemoTimer", "fields": { "Interval": 0.5, "Repeat": 2, "OnTick": [
        { "target": "@/Clock#DemoTimer", "call": "Say", "arg": "first" },
        { "target": "@/Gone", "call": "SetActive", "arg": false },
        { "target": "@/Clock#DemoTimer", "call": "Say", "arg": "second" } ] } } ] },
    { "name": "Gone" } ] })");
  auto* timer = t.Object("Clock").GetComponent<testing_support::DemoTimer>();
  timer->OnTick.AddListener([] { Log("listener"); });
  DestroyImmediate(t.Object("Gone"));
  // The extra 0.05 puts the check clearly past the first tick at 0.5 and well short of the second
  // at 1.0.
  t.Seconds(0.55);
  // Configured calls run in file order and code listeners follow them. The call on the destroyed
  // object is passed over without stopping "second".
  EXPECT_EQ(t.log().Texts(), (std::vector<std::string>{"first", "second", "listener"}));
  // Removes what AddListener added. The calls configured in the file stay, so the second tick
  // still says "first" and "second".
  timer->OnTick.RemoveAllListeners();
  t.Seconds(0.5);
  EXPECT_EQ(t.log().Texts(), (std::vector<std::string>{"first", "second", "listener", "first", "second"}));
}

TEST(SceneFile, AsyncLoadTakesFramesAndReportsProgress) {
  TestEngine t({.contentDir = std::string(ZUMBREL_TEST_FIXTURES) + "/engine"});
  // The load advances with the frames: nothing is done on return, one frame brings progress to 0.9
  // with the scene not yet done, and the second frame completes it.
  auto op = t.engine().Scenes().LoadAsync("Clock");
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  t.Frames(1);
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  t.Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  ASSERT_NE(t.engine().Scenes().Active(), nullptr);
  EXPECT_EQ(t.engine().Scenes().Active()->Name(), "Clock");
  // A name that leads out of the scene folder fails at once, with no frame needed.
  auto missing = t.engine().Scenes().LoadAsync("../etc/passwd");
  EXPECT_TRUE(missing->failed);
  EXPECT_FALSE(t.engine().Scenes().UnloadAsync("Clock"));  // the only loaded scene stays
}

TEST(SceneFile, KeptObjectsSurviveSingleLoads) {
  TestEngine t;
  t.Load(R"({ "scene": "A", "objects": [ { "name": "Keeper" }, { "name": "Other" } ] })");
  GameObject& keeper = t.Object("Keeper");
  // The second load destroys Other, so its state must be read through a reference; a plain pointer
  // to it would dangle.
  Ref<GameObject> keep(&keeper), other(&t.Object("Other"));
  // Has to be called before the next load, which otherwise removes the objects of the scene it
  // replaces.
  KeepAcrossLoads(keeper);
  t.Load(R"({ "scene": "B", "objects": [] })");
  EXPECT_TRUE(keep);
  EXPECT_FALSE(other);
  // It is the same object at the same address, not a rebuilt copy, and it can still be found by
  // name after its scene is gone.
  EXPECT_EQ(FindObject("Keeper"), &keeper);
}

TEST(SceneFile, SiblingsOfOneNameLoadWithAWarningNamingBothWhenNothingRefersToThem) {
  TestEngine t;
  // Names clash only within one list of siblings: the Coins under Row are compared with each
  // other, not with those at the root. Row holds three, at 0, 2 and 3, yet gives one warning, for
  // number 2 against number 0.
  t.Load(R"({ "scene": "S", "objects": [ { "name": "Coin" }, { "name": "Row", "children": [
    { "name": "Coin" }, { "name": "Gem" }, { "name": "Coin" }, { "name": "Coin" } ] }, { "name": "Coin" } ] })");
  std::vector<std::string> warnings;
  for (const auto& e : t.log().Entries())
    if (e.level == LogLevel::Warning) warnings.push_back(e.text);
  // One warning a name and list, naming the first sibling of that name.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "test scene: /objects/1/children/2/name: \"Coin\" is also the name of /objects/1/children/0; "
                          "a reference to either would be refused",
                          "test scene: /objects/2/name: \"Coin\" is also the name of /objects/0; "
                          "a reference to either would be refused"}));
  // A reference through a unique name beside them still resolves.
  t.Load(R"({ "scene": "S", "objects": [ { "name": "Row", "children": [ { "name": "Coin" }, { "name": "Coin" } ] },
    { "name": "Row2", "children": [ { "name": "Coin" } ] },
    { "name": "Clock", "components": [ { "type": "DemoTimer", "fields": { "OnTick": [
      { "target": "@/Row2/Coin", "call": "SetActive", "arg": false } ] } } ] } ] })");
  // The same kind of duplicate becomes an error once a reference has to choose between them. The
  // message points at the reference, since the siblings alone would load with just a warning.
  EXPECT_EQ(LoadError(t, R"({ "scene": "S", "objects": [ { "name": "Row", "children": [ { "name": "Coin" }, { "name": "Coin" } ] },
    { "name": "Clock", "components": [ { "type": "DemoTimer", "fields": { "OnTick": [
      { "target": "@/Row/Coin", "call": "SetActive", "arg": false } ] } } ] } ] })"),
            "bad.json: /objects/1/components/0/fields/OnTick/0/target: 2 objects are named \"Coin\" under \"Row\"; "
            "a reference must name one: rename the others");
}

// Loads a scene additively once live: at once when created, or queued at its first frame.
class AdditiveLoader : public Behaviour {
 public:
  std::string scene;
  bool immediate = false;
  void OnCreated() override {
    // Runs while the load that created this object is still in progress, so one LoadNow is nested
    // inside another.
    if (immediate) Engine::Current().Scenes().LoadNow(scene, LoadMode::Additive);
  }
  void OnFirstFrame() override {
    // Only queues the load; the scene arrives in later frames.
    if (!immediate) Engine::Current().Scenes().LoadAsync(scene, LoadMode::Additive);
  }
};

TEST(SceneFile, AnAdditiveLoadOfALoadedSceneIsRefusedSoScenesThatLoadThemselvesEnd) {
  // This test builds its engine by hand because it needs a component type of its own. The config
  // holds a pointer to the registry, which must therefore outlive the engine and is declared
  // before it.
  Registry registry;
  register_types(registry);
  registry.Component<AdditiveLoader>("AdditiveLoader")
      .Field("scene", &AdditiveLoader::scene)
      .Field("immediate", &AdditiveLoader::immediate);
  TempDir dir;
  // Opening a file for writing does not create its folder, so the folder has to exist before the
  // first write.
  std::filesystem::create_directories(dir.Path() + "/scenes");
  // Writes a scene with a single loader object in it. The stream is a temporary that closes at the
  // end of the statement, so the file is complete before a load reads it.
  auto write = [&](const std::string& name, const std::string& loads, bool immediate) {
    std::ofstream(dir.Path() + "/scenes/" + name + ".json")
        << R"({ "scene": ")" + name + R"(", "objects": [ { "name": "Loader", "components": [
             { "type": "AdditiveLoader", "fields": { "scene": ")" + loads + R"(", "immediate": )" +
               (immediate ? "true" : "false") + " } } ] } ] }";
  };
  write("Loop", "Loop", false);  // a scene that loads itself
  write("Ping", "Pong", true);   // two scenes that load each other
  write("Pong", "Ping", true);
  // Set up before the engine, so it is in place for whatever the engine logs and outlives it.
  LogCapture log;
  EngineConfig config;
  config.registry = &registry;
  config.contentDir = dir.Path();
  Engine engine(config);
  auto& scenes = engine.Scenes();
  // Counts refusals for one scene by the full message, so a different error does not pass for a
  // refusal.
  const auto refused = [&](const std::string& name) {
    return log.Count("Scene load refused: \"" + name + "\" is already loaded; an additive load adds a scene that is not",
                     LogLevel::Error);
  };

  ASSERT_NE(scenes.LoadNow("Loop"), nullptr);
  // Thirty frames leave room for a chain of loads to build up. The loader asks for its own scene
  // at its first frame; were that accepted, each new copy would ask again. One refusal and one
  // loaded scene show that it ends at the first request.
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(scenes.Loaded().size(), 1u);
  EXPECT_EQ(refused("Loop"), 1u);

  // Ping takes the place of Loop. Creating its loader loads Pong, whose loader asks for Ping while
  // Ping's own load has not returned yet. That request is refused, so Ping must count as loaded
  // from before its objects are created.
  ASSERT_NE(scenes.LoadNow("Ping"), nullptr);
  ASSERT_EQ(scenes.Loaded().size(), 2u);
  EXPECT_EQ(scenes.Loaded()[1]->Name(), "Pong");
  EXPECT_EQ(refused("Ping"), 1u);

  // A queued additive load counts as loaded.
  auto first = scenes.LoadAsync("Loop", LoadMode::Additive);
  // Loop was replaced by Ping, so the first request is accepted. No frame has run since, so it is
  // still pending, and the second is refused on return with a message about loading, not about
  // being loaded.
  auto second = scenes.LoadAsync("Loop", LoadMode::Additive);
  EXPECT_FALSE(first->failed);
  EXPECT_TRUE(second->failed);
  EXPECT_EQ(second->error, "\"Loop\" is already being loaded; an additive load adds a scene that is not");
}

}  // namespace

namespace {

class SelfDestroyer : public platform::Behaviour {
 public:
  // The list is a member of the component, so destroying the owner also frees the list, even in
  // the middle of an Invoke.
  platform::EventList onHit;
};

TEST(EventLists, AListenerThatDestroysTheListsOwnerEndsTheInvokeSafely) {
  testing_support::TestEngine t;
  auto& go = t.engine().CreateObject("Owner");
  auto& owner = go.AddComponent<SelfDestroyer>();
  int calls = 0;
  owner.onHit.AddListener([&] {
    // Counts before destroying, because the owner takes the list and its stored listeners with it.
    // The counter itself is a local of the test and stays valid.
    ++calls;
    platform::DestroyImmediate(go);
  });
  owner.onHit.AddListener([&] { ++calls; });
  // After the first listener returns, Invoke has to notice that its list is gone and stop before
  // it looks up the second, so the count stays at 1.
  owner.onHit.Invoke();  // under ASan a read of the freed list would fail here
  EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// The operations below are lambdas without captures, so what they record has to live outside the
// test body.
std::vector<std::string> g_said;

TEST(EventLists, AConfiguredCallThatThrowsIsLoggedAndTheRestOfTheListStillRuns) {
  testing_support::TestEngine t;
  // Static data outlives the test, so a repeated run in the same process would otherwise start
  // with old entries.
  g_said.clear();
  auto& target = t.engine().CreateObject("Target");
  // The list stores the address of this entry, so the entry must outlive the list. Its function
  // reads the argument as a string, and std::get throws for another kind, so calls to it must
  // carry one.
  const platform::OperationInfo say{
      .name = "Say",
      .arg = platform::ArgKind::String,
      .invoke = [](platform::Object&, const platform::EventArg& arg, const void*) {
        g_said.push_back(std::get<std::string>(arg));
      }};
  const platform::OperationInfo fail{
      .name = "Fail",
      .invoke = [](platform::Object&, const platform::EventArg&, const void*) {
        throw platform::MissingReference("the field Info is empty");
      }};
  platform::EventList list;
  list.AddCall({target.Id(), &say, std::string("first")});
  // The failing call sits between two good ones, so both what precedes and what follows a throw is
  // checked. It takes no argument.
  list.AddCall({target.Id(), &fail, {}});
  list.AddCall({target.Id(), &say, std::string("second")});
  list.AddListener([] { g_said.push_back("listener"); });
  // An exception is caught for each call, not around the whole list, so it neither leaves Invoke
  // nor keeps "second" and the listener from running.
  list.Invoke();
  EXPECT_EQ(g_said, (std::vector<std::string>{"first", "second", "listener"}));
  const auto errors = t.log().Texts(platform::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The error has to name the operation that failed; the rest of its wording is left open.
  EXPECT_NE(errors[0].find("Fail"), std::string::npos) << errors[0];
}

}  // namespace
