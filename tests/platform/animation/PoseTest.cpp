// Skeletal clips: bone rotations and the hips' height keyed in a controller,
// sampled, blended by a parameter, cross-faded, layered by weight and written
// to the bones each frame, with IK pinning a foot after the pose.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AnimatorFixture.h"
#include "platform/animation/ControllerLoader.h"
#include "platform/ik/FullBodyBipedIK.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

using namespace platform;
using animtest::TestRegistry;
using animtest::World;

namespace {

constexpr float kDt = 1.0f / 60;

// The angle (degrees) by which a rotation turns about x, signed; the test clips turn about x only.
float PitchOf(Quat q) {
  // A turn of t about x takes the forward axis to (0, -sin t, cos t), so atan2 yields -t and the
  // minus sign restores it: for +30 the axis is (0, -0.5, 0.87), atan2 gives -30 and the result is
  // 30. The range is -180 to 180.
  const Vec3 f = q * Vec3(0, 0, 1);
  return -std::atan2(f.y, f.z) * kRad2Deg;
}

// A rig below the animator: Hips, two legs of two bones and a foot, a right arm.
struct Rig {
  Transform* hips = nullptr;
  Transform* leftUpperLeg = nullptr;
  Transform* leftLowerLeg = nullptr;
  Transform* leftFoot = nullptr;
  Transform* rightUpperArm = nullptr;
};

Transform* Child(World& w, Transform& parent, const std::string& name, Vec3 at) {
  GameObject& go = w.Make(name);
  go.Node().SetParent(&parent, false);
  go.Node().SetLocalPosition(at);
  return &go.Node();
}

// The avatar paths must spell the same chain of names as the bones built here, so renaming or
// reparenting one means changing both. At rest the hips stand at height 1 and the straight leg is
// 0.45 + 0.45 = 0.9 long, which puts the foot at 0.1.
Rig BuildRig(World& w, Animator& a) {
  Rig r;
  r.hips = Child(w, a.Node(), "Hips", {0, 1, 0});
  r.leftUpperLeg = Child(w, *r.hips, "LeftUpperLeg", {-0.1f, 0, 0});
  r.leftLowerLeg = Child(w, *r.leftUpperLeg, "LeftLowerLeg", {0, -0.45f, 0});
  r.leftFoot = Child(w, *r.leftLowerLeg, "LeftFoot", {0, -0.45f, 0});
  r.rightUpperArm = Child(w, *r.hips, "RightUpperArm", {0.2f, 0.5f, 0});
  HumanAvatar avatar;
  avatar.SetPath(HumanBone::Hips, "Hips");
  avatar.SetPath(HumanBone::LeftUpperLeg, "Hips/LeftUpperLeg");
  avatar.SetPath(HumanBone::LeftLowerLeg, "Hips/LeftUpperLeg/LeftLowerLeg");
  avatar.SetPath(HumanBone::LeftFoot, "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot");
  avatar.SetPath(HumanBone::RightUpperArm, "Hips/RightUpperArm");
  a.SetAvatar(avatar);
  return r;
}

// Joins ready JSON text without escaping, so both arguments must be complete arrays. It returns
// text only; animtest::Controller turns such text into a controller.
std::string Controller(const std::string& parameters, const std::string& layers) {
  return R"({"parameters":)" + parameters + R"(,"layers":)" + layers + "}";
}

// A looping two-second swing of the left thigh: +30 at 0, -30 at half way, back by the wrap.
const std::string kSwing = R"({"name":"Swing","clip":{"duration":2,"loop":true,
  "bones":{"LeftUpperLeg":[[0,30,0,0],[0.5,-30,0,0]]},"hipsHeight":[[0,0],[0.5,-0.2]]}})";

// The pointers stay null until Play, or the test itself, fills them. Play makes the animator first
// because the bones hang below its node, and it runs no frame, so a test can still alter the rest
// pose afterwards.
struct Pose : ::testing::Test {
  World world;
  Animator* a = nullptr;
  Rig rig;
  void Play(const std::string& json) {
    a = &world.Animated("Hero", json);
    rig = BuildRig(world, *a);
  }
  void Frames(int n) { world.Frames(n, kDt); }
  // Rounds to the nearest frame, because the float quotient of 0.5 and 1/60 may fall just below 30
  // and a plain cast would then lose a frame.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }
};

// The thigh covers 60 degrees in a second, 1 degree a frame, and the hips 0.2 / 60 = 0.0033 a
// frame. Both tolerances are smaller than that, so sampling one frame early or late fails. The
// sample at 2.5 seconds repeats the one at 0.5 in the second loop.
TEST_F(Pose, ALoopingClipTurnsTheBoneFromItsRestAndWrapsFromTheLastKeyToTheFirst) {
  Play(Controller("[]", "[{\"name\":\"Base\",\"states\":[" + kSwing + "]}]"));
  rig.leftUpperLeg->SetLocalRotation(Euler(0, 0, 10));  // the rest pose the keys turn from
  const Quat rest = rig.leftUpperLeg->LocalRotation();
  struct Sample {
    float seconds;  // from the start
    float pitch;
    float hips;
  };
  // Frames land on 0, 0.5, 1, 1.5 and 2 seconds: 0, 1/4, 1/2, 3/4 and a full loop.
  float elapsed = 0;
  for (const Sample s : {Sample{0.5f, 0, -0.1f}, Sample{1, -30, -0.2f}, Sample{1.5f, 0, -0.1f}, Sample{2, 30, 0},
                         Sample{2.5f, 0, -0.1f}}) {
    SCOPED_TRACE(s.seconds);
    // The samples share one running clip, so only the difference is played and the list must stay
    // in rising time.
    Seconds(s.seconds - elapsed);
    elapsed = s.seconds;
    // The pose is the rest followed by the keyed turn in the bone's own axes; the inverse on the
    // left cancels the 10 degree roll and leaves the keyed turn.
    const Quat turn = glm::inverse(rest) * rig.leftUpperLeg->LocalRotation();
    EXPECT_NEAR(PitchOf(turn), s.pitch, 0.6f);
    EXPECT_NEAR(rig.hips->LocalPosition().y, 1 + s.hips, 2e-3f);
    EXPECT_NEAR(rig.hips->LocalPosition().x, 0, 1e-6f) << "only the height moves";
  }
  // Unkeyed bones are left as they are.
  EXPECT_EQ(rig.leftLowerLeg->LocalRotation(), Identity());
}

// At 1.75 the keyed children weigh 0.25 and 0.75, giving 0.25 * 40 - 0.75 * 40 = -20. Speed 3 lies
// above the last threshold and gets that child's -40. The child without keys counts as the rest
// pose.
TEST_F(Pose, AOneShotClipHoldsItsLastKeyAndABlendMixesItsChildrenByTheParameter) {
  Play(Controller(R"([{"name":"Speed","type":"float"}])", R"([{"name":"Base","states":[
    {"name":"Stride","clip":{"duration":1,"blend":{"parameter":"Speed","children":[
      {"threshold":0},
      {"threshold":1,"bones":{"LeftUpperLeg":[[0,0,0,0],[1,40,0,0]]}},
      {"threshold":2,"bones":{"LeftUpperLeg":[[0,0,0,0],[1,-40,0,0]]}}]}}}]}])"));
  struct Case {
    float speed;
    float pitch;  // once the clip has ended
  };
  // Half way to a still child: half the turn; between two keyed children: their mix.
  for (const Case c : {Case{0, 0}, Case{0.5f, 20}, Case{1, 40}, Case{1.5f, 0}, Case{1.75f, -20}, Case{3, -40}}) {
    SCOPED_TRACE(c.speed);
    a->SetFloat("Speed", c.speed);
    // Ninety frames carry the first case past the clip's end. Later cases start with the clip
    // already over, so they also check that a held pose follows the parameter.
    Seconds(1.5f);
    EXPECT_NEAR(PitchOf(rig.leftUpperLeg->LocalRotation()), c.pitch, 1.0f) << "a mix of turns is near their mix of angles";
  }
}

TEST_F(Pose, ACrossFadeMovesThePoseFromOneStateToTheOtherOverItsDuration) {
  Play(Controller("[]", R"([{"name":"Base","states":[
    {"name":"Up","clip":{"duration":1,"loop":true,"bones":{"LeftUpperLeg":[[0,40,0,0]]},"hipsHeight":[[0,0.2]]}},
    {"name":"Down","clip":{"duration":1,"loop":true,"bones":{"LeftUpperLeg":[[0,-40,0,0]]},"hipsHeight":[[0,-0.2]]}}]}])"));
  Frames(2);
  EXPECT_NEAR(PitchOf(rig.leftUpperLeg->LocalRotation()), 40, 0.01f);
  a->CrossFadeInFixedTime("Down", 0.5f);
  Frames(1);  // the fade starts in this frame's animation phase
  Seconds(0.25f);
  // Counting the extra frame, up to 16 of the fade's 30 frames have passed, so the pitch may
  // already be 40 - 80 * 16 / 30 = -2.7 and the hips at 1.2 - 0.4 * 16 / 30 = 0.987. The loose
  // tolerances allow for that.
  EXPECT_NEAR(PitchOf(rig.leftUpperLeg->LocalRotation()), 0, 3.0f) << "half way";
  EXPECT_NEAR(rig.hips->LocalPosition().y, 1, 0.02f);
  Seconds(0.3f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_NEAR(PitchOf(rig.leftUpperLeg->LocalRotation()), -40, 0.01f);
  EXPECT_NEAR(rig.hips->LocalPosition().y, 0.8f, 1e-4f);
}

// At half weight the base layer's 10 and the wave's -170 average to -80. Those turns are 180
// degrees apart, so the case also fixes which way round the mix goes: through -80, not through
// 100.
TEST_F(Pose, AHigherLayerCoversOnlyTheBonesItKeysByItsWeight) {
  Play(Controller("[]", R"([
    {"name":"Base","states":[{"name":"Walk","clip":{"duration":1,"loop":true,
      "bones":{"LeftUpperLeg":[[0,30,0,0]],"RightUpperArm":[[0,10,0,0]]},"hipsHeight":[[0,-0.1]]}}]},
    {"name":"Arms","weight":0,"states":[{"name":"Empty"},
      {"name":"Wave","clip":{"duration":1,"loop":true,"bones":{"RightUpperArm":[[0,-170,0,0]]}}}]}])"));
  struct Case {
    float weight;
    const char* state;
    float arm;
  };
  // An empty state keys nothing: the layer's weight changes nothing.
  for (const Case c : {Case{1, "Empty", 10}, Case{0, "Wave", 10}, Case{0.5f, "Wave", -80}, Case{1, "Wave", -170}}) {
    SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.weight));
    a->SetLayerWeight(1, c.weight);
    a->Play(c.state, 1);
    Frames(2);
    EXPECT_NEAR(PitchOf(rig.rightUpperArm->LocalRotation()), c.arm, 0.5f);
    EXPECT_NEAR(PitchOf(rig.leftUpperLeg->LocalRotation()), 30, 0.01f) << "the legs stay the base layer's";
    EXPECT_NEAR(rig.hips->LocalPosition().y, 0.9f, 1e-5f);
  }
}

TEST_F(Pose, IkPinsTheFootAfterThePoseEveryFrame) {
  Play(Controller("[]", "[{\"name\":\"Base\",\"states\":[" + kSwing + "]}]"));
  auto& ik = a->Owner().AddComponent<FullBodyBipedIK>();
  ik.references.leftThigh = rig.leftUpperLeg;
  ik.references.leftCalf = rig.leftLowerLeg;
  ik.references.leftFoot = rig.leftFoot;
  // The pin must stay within reach for the whole swing. It is sqrt(0.8 * 0.8 + 0.3 * 0.3) = 0.85
  // from the thigh with the hips at rest and about 0.67 when they are 0.2 lower, both under the
  // leg's 0.9.
  Transform* target = Child(world, a->Node(), "Pin", {-0.1f, 0.2f, 0.3f});
  ik.leftFootEffector.target = target;
  ik.leftFootEffector.positionWeight = 1;
  // Checked after each frame because a solve that ran before the pose would be overwritten by the
  // clip; 90 frames cover three quarters of the swing.
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    ASSERT_LT(Distance(rig.leftFoot->Position(), target->Position()), 1e-3f) << "frame " << i;
  }
  // Released, the foot follows the clip again.
  ik.leftFootEffector.positionWeight = 0;
  Seconds(0.5f);
  EXPECT_GT(Distance(rig.leftFoot->Position(), target->Position()), 0.1f);
}

TEST_F(Pose, AStartStateReplacesTheDefaultState) {
  const std::string json = Controller("[]", R"([{"name":"Base","states":[{"name":"Stand"},
    {"name":"Sit","clip":{"duration":1,"loop":true,"bones":{"LeftUpperLeg":[[0,-90,0,0]]}}}]}])");
  // Built by hand because Play hands over the controller at once, while the start state is read
  // when the controller is set and so must be given before it.
  a = &world.Make("Driver").AddComponent<Animator>();
  a->SetStartState("Sit");
  a->SetController(animtest::Controller(json));
  rig = BuildRig(world, *a);
  Frames(1);
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Sit"));
  EXPECT_NEAR(PitchOf(rig.leftUpperLeg->LocalRotation()), -90, 0.01f);

  a->SetStartState("Sat");
  a->SetController(animtest::Controller(json));
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Stand")) << "an unknown start state keeps the default";
  ASSERT_FALSE(world.Warnings().empty());
  EXPECT_NE(world.Warnings().back().find("no start state \"Sat\""), std::string::npos) << world.Warnings().back();
}

struct BadPose {
  const char* what;
  std::string clip;
  // Begins with a slash when the mistake lies at a path below the clip, or with a colon when it
  // concerns the clip itself.
  std::string message;  // after "animators/bad.json: /layers/0/states/0/clip"
};

// Each case holds a single mistake, because the whole error text is compared. Path numbers count
// from zero: /bones/Head/0/1 is the x of the first key. Equal times are refused too, so they must
// strictly increase.
TEST(PoseLoader, RefusesEachMistakeWithOneExactMessage) {
  const std::vector<BadPose> cases = {
      {"unknown bone", R"("bones":{"LeftUpperLag":[[0,0,0,0]]})",
       R"(/bones/LeftUpperLag: unknown bone "LeftUpperLag"; nearest: LeftUpperLeg, LeftUpperArm, LeftLowerLeg)"},
      {"bones not an object", R"("bones":[])", "/bones: expected an object, found an array"},
      {"no keys", R"("bones":{"Head":[]})",
       "/bones/Head: expected at least one key [normalizedTime, x, y, z] (Euler degrees from the rest pose)"},
      {"short key", R"("bones":{"Head":[[0,1,2]]})",
       "/bones/Head/0: expected a key [normalizedTime, x, y, z] (Euler degrees from the rest pose), found an array of 3"},
      {"key as object", R"("bones":{"Head":[{"t":0}]})",
       "/bones/Head/0: expected a key [normalizedTime, x, y, z] (Euler degrees from the rest pose), found an object"},
      {"angle as text", R"("bones":{"Head":[[0,"ten",0,0]]})", "/bones/Head/0/1: expected a number, found a string"},
      {"time out of order", R"("bones":{"Head":[[0.5,0,0,0],[0.5,1,0,0]]})",
       "/bones/Head/1/0: keys must be in increasing time order"},
      {"time past the end", R"("bones":{"Head":[[1.5,0,0,0]]})",
       "/bones/Head/0/0: normalizedTime must be within 0 and 1"},
      {"hips key", R"("hipsHeight":[[0]])",
       "/hipsHeight/0: expected a key [normalizedTime, metres above the rest height], found an array of 1"},
      {"pose on a blend",
       R"("bones":{"Head":[[0,0,0,0]]},"blend":{"parameter":"Speed","children":[{"threshold":0}]})",
       R"(: a blend poses through its children: give "bones" and "hipsHeight" on them)"},
      {"blend child bone", R"("blend":{"parameter":"Speed","children":[{"threshold":0,"bones":{"Tail":[[0,0,0,0]]}}]})",
       R"(/blend/children/0/bones/Tail: unknown bone "Tail"; nearest: Jaw, Hips, Spine)"},
  };
  for (const BadPose& c : cases) {
    SCOPED_TRACE(c.what);
    // Speed is declared for every case so that the blend cases fail on their own mistake and not
    // on a missing parameter.
    const std::string json = R"({"parameters":[{"name":"Speed","type":"float"}],"layers":[{"name":"Base","states":[)"
                             R"({"name":"A","clip":{"duration":1,)" + c.clip + "}}]}]}";
    std::string error;
    EXPECT_EQ(ReadAnimatorController(json, "animators/bad.json", TestRegistry(), error), nullptr);
    EXPECT_EQ(error, "animators/bad.json: /layers/0/states/0/clip" + c.message);
  }
}

// Posed bones are gathered over the whole controller, blend children included, whereas root motion
// is noted per state. A hipsHeight key of 0 still counts as posing the hips, and one child with a
// velocity marks its whole blend as moving the root.
TEST(PoseLoader, TheControllerKnowsWhichBonesItPosesAndWhetherAClipMovesTheRoot) {
  const auto c = animtest::Controller(R"({"parameters":[{"name":"Speed","type":"float"}],"layers":[{"name":"Base","states":[
    {"name":"Still","clip":{"duration":1,"bones":{"Head":[[0,5,0,0]]}}},
    {"name":"Stride","clip":{"duration":1,"blend":{"parameter":"Speed","children":[
      {"threshold":0,"hipsHeight":[[0,0]]},{"threshold":1,"velocity":[0,0,1],"bones":{"LeftFoot":[[0,5,0,0]]}}]}}},
    {"name":"Pose only","clip":{"duration":1,"blend":{"parameter":"Speed","children":[
      {"threshold":0,"bones":{"Neck":[[0,5,0,0]]}}]}}}]}]})");
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->posedBones[static_cast<int>(HumanBone::Head)]);
  EXPECT_TRUE(c->posedBones[static_cast<int>(HumanBone::LeftFoot)]);
  EXPECT_TRUE(c->posedBones[static_cast<int>(HumanBone::Neck)]);
  EXPECT_FALSE(c->posedBones[static_cast<int>(HumanBone::RightFoot)]);
  EXPECT_TRUE(c->posesHips);
  const auto& states = c->layers[0].states;
  EXPECT_FALSE(states[0].rootMotion);
  EXPECT_TRUE(states[1].rootMotion);
  EXPECT_FALSE(states[2].rootMotion) << "a blend of poses moves nothing";
}

}  // namespace
