// A small world for animator tests: an engine over a registry that holds the
// engine's types plus a few recording components and state behaviours, with
// tests/fixtures/animation as its content folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ControllerLoader.h"
#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace animtest {

// What the recording pieces saw, in order.
extern std::vector<std::string> g_trace;

// Records its moments as "enter S", "update S", "exit S" (S the state's name),
// prefixed by its `label` field when set.
struct RecordingBehaviour : platform::AnimatorStateBehaviour {
  std::string label;
  void OnStateEnter(platform::Animator&, const platform::AnimatorStateInfo& s, int layer) override;
  void OnStateUpdate(platform::Animator&, const platform::AnimatorStateInfo& s, int layer) override;
  void OnStateExit(platform::Animator&, const platform::AnimatorStateInfo& s, int layer) override;
};

// Receives animation events through its registered operations.
class EventSink : public platform::Behaviour {
 public:
  std::vector<std::string> calls;
  int steps = 0;
  bool quiet = false;  // count steps only, allocating nothing
  void Step(std::string_view foot) {
    ++steps;
    if (!quiet) calls.push_back("Step " + std::string(foot));
  }
  void Ping() { calls.push_back("Ping"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  void Fail(std::string_view) { throw std::runtime_error("the sink broke"); }
  void Vanish(std::string_view) { platform::DestroyImmediate(Owner()); }
  void SwapController(std::string_view name) { GetComponent<platform::Animator>()->SetController(name); }
};

// Takes the root-motion moment and keeps what the animator reported.
class MotionTaker : public platform::Behaviour {
 public:
  int calls = 0;
  platform::Vec3 delta{0};
  platform::Vec3 velocity{0};
  void OnRootMotion() override {
    ++calls;
    auto* a = GetComponent<platform::Animator>();
    delta = a->DeltaPosition();
    velocity = a->Velocity();
  }
};

const platform::Registry& TestRegistry();

// A controller from JSON text; fails the test when it does not read.
std::shared_ptr<const platform::AnimatorController> Controller(const std::string& json,
                                                               const std::string& file = "animators/test.json");

class World {
 public:
  explicit World(std::string contentDir = ZUMBREL_TEST_FIXTURES "/animation");
  ~World();
  platform::Engine& engine() { return *engine_; }
  platform::LogCapture& log() { return log_; }
  platform::GameObject& Make(const std::string& name);
  // An object with an animator playing the controller of `json`.
  platform::Animator& Animated(const std::string& name, const std::string& json);
  void Frames(int n, double dt = 1.0 / 60.0);
  std::vector<std::string> Warnings() const { return log_.Texts(platform::LogLevel::Warning); }
  std::vector<std::string> Errors() const { return log_.Texts(platform::LogLevel::Error); }

 private:
  platform::LogCapture log_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace animtest
