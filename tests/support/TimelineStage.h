// A scene with a director playing a looping timeline of 20 tracks (switches,
// placements, animator states, camera shots and signals), for the steady-play
// allocation test and the timeline benchmark.
#pragma once

#include <string>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/timeline/Director.h"
#include "platform/timeline/Timeline.h"
#include "support/Testing.h"

namespace testing_support {

// Building one loads the scene, reads the timeline, binds its tracks and starts it, so a test only
// has to step `t`. The signal listener keeps `this`; the engine member makes the stage impossible
// to copy, so that pointer cannot end up referring to another stage.
struct TimelineStage {
  // 3 kinds x 5, plus 1 camera and 4 signal tracks, gives the 20 tracks.
  static constexpr int kPerKind = 5;  // activation, transform, animation; then 1 camera and 4 signal tracks
  TestEngine t{{ZUMBREL_TEST_FIXTURES "/animation"}};
  platform::Director* director = nullptr;
  int signalsFired = 0;

  TimelineStage() {
    std::string objects = R"({ "name": "Director", "components": [{ "type": "Director" }] },
      { "name": "Main Camera", "components": [{ "type": "Camera" }, { "type": "CameraBrain" }] },
      { "name": "Game View", "components": [{ "type": "VirtualCamera" }] },
      { "name": "Shot A", "position": [5, 1, 0], "components": [{ "type": "VirtualCamera", "fields": { "priority": 0 } }] },
      { "name": "Shot B", "position": [-5, 1, 0], "components": [{ "type": "VirtualCamera", "fields": { "priority": 0 } }] })";
    std::string tracks;
    // Puts a comma before every track but the first, which keeps the joined text a valid JSON
    // array.
    auto add = [&tracks](const std::string& track) { tracks += (tracks.empty() ? "" : ",") + track; };
    for (int i = 0; i < kPerKind; ++i) {
      const std::string n = std::to_string(i);
      objects += R"(, { "name": "Switch)" + n + R"(" }, { "name": "Crate)" + n + R"(" },
        { "name": "Actor)" + n + R"(", "components": [{ "type": "Animator", "fields": { "controller": "walker" } }] })";
      // The track carries the name of the object it drives, and the binding loop below relies on
      // that. The clips cover 0.5 to 1.5 s and 2.5 to 3.5 s, so the switch has time both inside
      // and outside a clip in each pass.
      add(R"({ "name": "Switch)" + n + R"(", "type": "activation", "clips": [{ "start": 0.5, "duration": 1 }, { "start": 2.5, "duration": 1 }] })");
      // One clip spans the full 4 s, and its last key returns to the first key's position, so the
      // crate's keyed path closes at the loop point.
      add(R"({ "name": "Crate)" + n + R"(", "type": "transform", "clips": [{ "start": 0, "duration": 4, "blendIn": 0.5, "keys": [
          { "time": 0, "position": [0, 0, 0] }, { "time": 2, "position": [0, 0, 4], "rotation": [0, 90, 0], "ease": "InOutSine" },
          { "time": 4, "position": [0, 0, 0], "rotation": [0, 0, 0], "ease": "OutQuad" } ] }] })");
      // Walk runs from 0.2 to 1.7 s and Idle from 2 to 3.5 s, leaving stretches that no clip
      // covers.
      add(R"({ "name": "Actor)" + n + R"(", "type": "animation", "clips": [
          { "start": 0.2, "duration": 1.5, "blendIn": 0.2, "blendOut": 0.3, "state": "Walk" },
          { "start": 2, "duration": 1.5, "state": "Idle" } ] })");
    }
    // Shot A lasts until 2.5 s while Shot B starts at 2 s, so the two overlap for half a second.
    add(R"({ "name": "Camera", "type": "camera", "clips": [
        { "start": 0, "duration": 2.5, "camera": "Shot A" }, { "start": 2, "duration": 2, "camera": "Shot B" } ] })");
    // Three beats on each of four tracks make 12 signals per 4 s pass. The last, at 3.9 s, falls
    // just before the wrap.
    for (int i = 0; i < 4; ++i)
      add(R"({ "name": "Cues)" + std::to_string(i) + R"(", "type": "signal", "signals": [
          { "time": 0.25, "signal": "Beat" }, { "time": 1.75, "signal": "Beat" }, { "time": 3.9, "signal": "Beat" } ] })");
    // The scene has to be live before the director and the bound objects can be looked up by path.
    t.Load(R"({ "scene": "Timeline Stage", "objects": [ )" + objects + " ] }");
    director = t.Object("Director").GetComponent<platform::Director>();
    std::string error;
    director->SetAsset(platform::ReadTimeline(R"({ "duration": 4, "wrap": "loop", "tracks": [ )" + tracks + " ] }",
                                              "timelines/Stage.json", error));
    EXPECT_TRUE(director->Asset()) << error;
    for (int i = 0; i < kPerKind; ++i) {
      const std::string n = std::to_string(i);
      for (const std::string& name : {"Switch" + n, "Crate" + n, "Actor" + n}) director->SetBinding(name, &t.Object(name));
    }
    // The camera track is bound to the CameraBrain component, where the tracks above are bound to
    // whole objects.
    director->SetBinding("Camera", t.Object("Main Camera").GetComponent<platform::CameraBrain>());
    director->signals.push_back({"Beat", {}});
    director->signals.back().events.AddListener([this] { ++signalsFired; });
    // Comes last, so that the first frame already finds the asset, the bindings and the listener
    // in place.
    director->Play();
  }
};

}  // namespace testing_support
