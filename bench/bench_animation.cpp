// Animator cost per animator and frame: 100 humanoids playing the shipped
// controller, with and without the parameter writes locomotion makes each frame,
// and with the bones of a figure posed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/animation/HumanoidStandIns.h"
#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace {

using namespace platform;

constexpr int kAnimators = 100;
constexpr float kDt = 1.0f / 60;

// Takes the root motion, as locomotion does.
class MotionReader : public Behaviour {
 public:
  Vec3 last{0};
  void OnRootMotion() override { last = GetComponent<Animator>()->Velocity(); }
};

const Registry& BenchRegistry() {
  static Registry* registry = [] {
    auto* r = new Registry();
    RegisterAnimationTypes(*r);
    r->Component<MotionReader>("MotionReader");
    animtest::RegisterHumanoidStandIns(StateBehaviourTypes(*r));
    return r;
  }();
  return *registry;
}

// The per-frame parameter writes and reads of locomotion, by pre-hashed names.
struct Ids {
  int walk = Animator::StringToHash("Walk");
  int turn = Animator::StringToHash("Turn");
  int run = Animator::StringToHash("Run");
  int onGround = Animator::StringToHash("OnGround");
  int canMove = Animator::StringToHash("CanMove");
  int jumpHeight = Animator::StringToHash("JumpHeight");
  int jumpForward = Animator::StringToHash("JumpForward");
  int angle = Animator::StringToHash("AngleDeltaRad");
  int jumping = Animator::StringToHash("Jumping");
  int interacting = Animator::StringToHash("Interacting");
};

void Drive(Animator& a, const Ids& id, int frame) {
  const int phase = frame % 120;
  const bool jumping = a.GetBool(id.jumping);
  (void)a.GetBool(id.interacting);
  a.SetFloat(id.walk, phase < 90 ? 1.0f : 0.0f);
  a.SetFloat(id.turn, 0.2f, 0.1f, kDt);
  a.SetFloat(id.run, phase < 45 ? 100.0f : 3.0f, 0.5f, kDt);
  a.SetBool(id.onGround, phase < 95);
  a.SetBool(id.canMove, true);
  a.SetFloat(id.jumpHeight, 0.0f, 0.1f, kDt);
  a.SetFloat(id.jumpForward, 0.5f, 0.1f, kDt);
  a.SetFloat(id.angle, 0.1f);
  if (phase == 90) a.CrossFadeInFixedTime("Jump", 0.1f);
  if (phase > 110 && jumping && !a.GetCurrentStateInfo().IsName("Land")) a.CrossFadeInFixedTime("Land", 0.1f);
}

// The figure's bones as the humanoid template lays them out below its animator.
constexpr const char* kFigureBones[][2] = {
    {"Hips", "Hips"},
    {"Spine", "Hips/Spine"},
    {"Chest", "Hips/Spine/Chest"},
    {"Neck", "Hips/Spine/Chest/Neck"},
    {"Head", "Hips/Spine/Chest/Neck/Head"},
    {"LeftUpperArm", "Hips/Spine/Chest/LeftUpperArm"},
    {"LeftLowerArm", "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm"},
    {"LeftHand", "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand"},
    {"RightUpperArm", "Hips/Spine/Chest/RightUpperArm"},
    {"RightLowerArm", "Hips/Spine/Chest/RightUpperArm/RightLowerArm"},
    {"RightHand", "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand"},
    {"LeftUpperLeg", "Hips/LeftUpperLeg"},
    {"LeftLowerLeg", "Hips/LeftUpperLeg/LeftLowerLeg"},
    {"LeftFoot", "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot"},
    {"RightUpperLeg", "Hips/RightUpperLeg"},
    {"RightLowerLeg", "Hips/RightUpperLeg/RightLowerLeg"},
    {"RightFoot", "Hips/RightUpperLeg/RightLowerLeg/RightFoot"}};

// Nodes for every bone of the figure below `a`, and the avatar that names them.
void GiveFigure(Engine& engine, Animator& a) {
  HumanAvatar avatar;
  for (const auto& [bone, path] : kFigureBones) {
    Transform* parent = &a.Node();
    std::string_view rest = path;
    while (!rest.empty()) {
      const auto slash = rest.find('/');
      const std::string name(rest.substr(0, slash));
      Transform* child = parent->Find(name);
      if (!child) {
        child = &engine.CreateObject(name).Node();
        child->SetParent(parent, false);
        child->SetLocalPosition(Vec3(0, -0.3f, 0));
      }
      parent = child;
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    HumanBone b;
    if (FindHumanBone(bone, b)) avatar.SetPath(b, path);
  }
  a.SetAvatar(std::move(avatar));
}

struct Crowd {
  std::unique_ptr<Engine> engine;
  std::vector<Animator*> animators;
  Ids ids;
  int frame = 0;

  explicit Crowd(bool figures = false) {
    logsink::SetStderr(false);
    EngineConfig config;
    config.registry = &BenchRegistry();
    config.contentDir = ZUMBREL_CONTENT_DIR;
    engine = std::make_unique<Engine>(config);
    for (int i = 0; i < kAnimators; ++i) {
      GameObject& go = engine->CreateObject("Humanoid " + std::to_string(i));
      auto& a = go.AddComponent<Animator>();
      a.SetController("humanoid");
      go.AddComponent<MotionReader>();
      if (figures) GiveFigure(*engine, a);
      animators.push_back(&a);
    }
    // Spread the crowd over the cycle, then play every path once.
    for (int i = 0; i < 240; ++i) Frame();
  }
  void DriveAll() {
    for (std::size_t i = 0; i < animators.size(); ++i) Drive(*animators[i], ids, frame + static_cast<int>(i));
    ++frame;
  }
  void Frame() {
    DriveAll();
    engine->Step(kDt);
  }
};

// Seconds per animator and frame, printed with an SI prefix ("180n" is 180 ns).
void PerAnimator(benchmark::State& state) {
  state.counters["per_animator"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAnimators,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The animation phase alone: states, transitions, behaviours and root motion.
void BM_AnimationPhase(benchmark::State& state) {
  Crowd crowd;
  auto& system = crowd.engine->GetService<AnimatorSystem>();
  for (auto _ : state) {
    system.OnAnimation();
    benchmark::ClobberMemory();
  }
  PerAnimator(state);
}
BENCHMARK(BM_AnimationPhase);

// The same with the parameter writes, cross-fades and reads of locomotion.
void BM_DriveAndAnimationPhase(benchmark::State& state) {
  Crowd crowd;
  auto& system = crowd.engine->GetService<AnimatorSystem>();
  for (auto _ : state) {
    crowd.DriveAll();
    system.OnAnimation();
    benchmark::ClobberMemory();
  }
  PerAnimator(state);
}
BENCHMARK(BM_DriveAndAnimationPhase);

// The same with a figure on each: every keyed bone's rotation and the hips' height written.
void BM_DriveAndPoseFigures(benchmark::State& state) {
  Crowd crowd(true);
  auto& system = crowd.engine->GetService<AnimatorSystem>();
  for (auto _ : state) {
    crowd.DriveAll();
    system.OnAnimation();
    benchmark::ClobberMemory();
  }
  PerAnimator(state);
}
BENCHMARK(BM_DriveAndPoseFigures);

}  // namespace

BENCHMARK_MAIN();
