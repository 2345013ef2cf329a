/*
 * Builds the world in which the animator tests run and turns state callbacks into lines of text.
 * Every world uses one shared registry, which knows the engine's types and the recording ones, so
 * controllers read from JSON can name either. The recorded lines go to a single global list that a
 * world empties when it is made and when it ends, so two worlds alive at once would share it and
 * clear each other's lines.
 */
#include "AnimatorFixture.h"

#include "HumanoidStandIns.h"
#include "platform/register_types.h"
#include "platform/scene/SceneManager.h"

namespace animtest {

std::vector<std::string> g_trace;

namespace {
// Label "X" entering state Walk on layer 1 gives "X enter Walk L1"; without a label on layer 0 it
// is "enter Walk".
std::string Label(const std::string& label, const char* moment, const platform::AnimatorStateInfo& s, int layer) {
  std::string out = label.empty() ? std::string() : label + " ";
  out += moment;
  out += " ";
  out += s.name;
  if (layer != 0) out += " L" + std::to_string(layer);
  return out;
}
}  // namespace

void RecordingBehaviour::OnStateEnter(platform::Animator&, const platform::AnimatorStateInfo& s, int layer) {
  g_trace.push_back(Label(label, "enter", s, layer));
}
void RecordingBehaviour::OnStateUpdate(platform::Animator&, const platform::AnimatorStateInfo& s, int layer) {
  g_trace.push_back(Label(label, "update", s, layer));
}
void RecordingBehaviour::OnStateExit(platform::Animator&, const platform::AnimatorStateInfo& s, int layer) {
  g_trace.push_back(Label(label, "exit", s, layer));
}

const platform::Registry& TestRegistry() {
  // Built on first use and never deleted, so the pointer each engine's config holds stays valid
  // until the process ends.
  static platform::Registry* registry = [] {
    auto* r = new platform::Registry();
    platform::register_types(*r);
    r->Component<EventSink>("EventSink")
        .Op("Step", &EventSink::Step)
        .Op("Ping", &EventSink::Ping)
        .Op("Count", &EventSink::Count)
        .Op("Fail", &EventSink::Fail)
        .Op("Vanish", &EventSink::Vanish)
        .Op("SwapController", &EventSink::SwapController);
    r->Component<MotionTaker>("MotionTaker");
    auto& behaviours = platform::StateBehaviourTypes(*r);
    behaviours.Add<RecordingBehaviour>("Recording").Field("label", &RecordingBehaviour::label);
    RegisterHumanoidStandIns(behaviours);
    return r;
  }();
  return *registry;
}

std::shared_ptr<const platform::AnimatorController> Controller(const std::string& json, const std::string& file) {
  std::string error;
  auto c = platform::ReadAnimatorController(json, file, TestRegistry(), error);
  // Marks the test as failed but does not stop it, so the caller goes on with a null controller.
  if (!c) ADD_FAILURE() << "controller did not read: " << error;
  return c;
}

World::World(std::string contentDir) {
  platform::logsink::SetStderr(false);
  platform::EngineConfig config;
  config.registry = &TestRegistry();
  config.contentDir = std::move(contentDir);
  engine_ = std::make_unique<platform::Engine>(std::move(config));
  g_trace.clear();
}

World::~World() {
  // The engine goes first, so that anything recorded during its teardown is cleared as well.
  engine_.reset();
  g_trace.clear();
}

platform::GameObject& World::Make(const std::string& name) { return engine_->CreateObject(name); }

platform::Animator& World::Animated(const std::string& name, const std::string& json) {
  auto& a = Make(name).AddComponent<platform::Animator>();
  a.SetController(Controller(json));
  return a;
}

void World::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine_->Step(dt);
}

}  // namespace animtest
