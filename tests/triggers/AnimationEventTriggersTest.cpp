// The table from animation-event names to lists: first row of a name wins,
// names compare exactly, and a real animation event reaches it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "triggers/AnimationEventTriggers.h"
#include "triggers/VolumeScene.h"

using namespace platform;
using namespace triggers_test;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;
using Texts = std::vector<std::string>;

namespace {

// The two "Grab" rows say different texts, so the log shows which of them fired; "Drop" sits
// between them to prove that a later row is still reached.
std::string Table() {
  return R"({ "type": "AnimationEventTriggers", "fields": { "AnimationCallBacks": [
      { "EventCallBack": "Grab", "OnEventCallBack": [ )" + Say("grab 1") + R"( ] },
      { "EventCallBack": "Drop", "OnEventCallBack": [ )" + Say("drop") + R"( ] },
      { "EventCallBack": "Grab", "OnEventCallBack": [ )" + Say("grab 2") + R"( ] } ] } })";
}

TEST(AnimationEventTable, TheFirstRowOfTheNameFiresAndOtherNamesFireNothing) {
  TestEngine t;
  t.Load(R"({ "scene": "Table", "objects": [ )" + SayObject() + R"(, { "name": "Hero", "components": [ )" + Table() +
         " ] } ] }");
  auto* table = t.Object("Hero").GetComponent<triggers::AnimationEventTriggers>();
  // Only the first two names match a row. The others differ by case, by a trailing space, by being
  // empty or by being absent from the table.
  for (const char* name : {"Grab", "Drop", "grab", "Grab ", "", "Throw"}) table->EventTrigger(name);
  EXPECT_EQ(Said(t), (Texts{"grab 1", "drop"}));
  // A name without a row is a normal case: it must leave neither a warning nor an error.
  EXPECT_TRUE(t.log().Texts(LogLevel::Warning).empty());
  EXPECT_TRUE(t.log().Texts(LogLevel::Error).empty());
}

TEST(AnimationEventTable, AnAnimationEventOfTheAnimatorObjectReachesItByName) {
  // Declared before the engine, so it is destroyed after it and the content folder exists for the
  // engine's whole life.
  TempDir content;
  std::filesystem::create_directories(content.Path() + "/animators");
  // The unnamed stream closes at the end of this statement, so the file is fully written before
  // the engine reads it.
  std::ofstream(content.Path() + "/animators/grabber.json") << R"({"layers":[{"name":"Base","states":[
      {"name":"Grab","clip":{"duration":0.5,"loop":true},"events":[
        {"call":"EventTrigger","arg":"Grab","normalizedTime":0.5}]}]}]})";
  TestEngine t{EngineOptions{.contentDir = content.Path()}};
  t.Load(R"({ "scene": "Animated", "objects": [ )" + SayObject() + R"(, { "name": "Hero", "components": [
      { "type": "Animator", "fields": { "controller": "grabber" } }, )" + Table() + " ] } ] }");
  // The event sits halfway through a 0.5 s clip, so it falls at 0.25 s and 0.75 s; the next, at
  // 1.25 s, is beyond the 1.1 s run.
  t.Seconds(1.1);  // two loops of half a second
  EXPECT_EQ(Said(t), (Texts{"grab 1", "grab 1"}));
}

}  // namespace
