// Footstep effects: a walker with two foot trigger volumes over ground, a
// curb, water and a floating sign, driven by moving the feet by hand; and
// the player walking on the proving ground.
#include "character/StepsManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "character/StepTrigger.h"
#include "core/GameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "support/Testing.h"

namespace {

using character::StepsManager;
using character::StepTrigger;
using nlohmann::json;
using platform::Vec3;
using testing_support::TestEngine;

// Both clips are in the manager's ground list, and the tests accept either one.
bool IsGroundClip(const std::string& clip) { return clip == "StepConcrete" || clip == "StepGrass"; }

json V(Vec3 v) { return json::array({v.x, v.y, v.z}); }

json Obj(const std::string& name, Vec3 at, json components, json children = json::array()) {
  // One braced element may arrive as the element itself (compilers differ); lists stay lists.
  if (!components.is_array()) components = json::array({components});
  if (!children.is_array()) children = json::array({children});
  return {{"name", name}, {"position", V(at)}, {"components", components}, {"children", children}};
}
json Solid(const std::string& name, const std::string& layer, Vec3 at, Vec3 size) {
  json o = Obj(name, at, {{{"type", "BoxCollider"}, {"fields", {{"size", V(size)}}}}});
  o["layer"] = layer;
  return o;
}
// An emitter that only emits when asked; templates are inactive objects.
json Emitter(const std::string& name, Vec3 scale) {
  // With no speed, no emission rate and a life of 10 s, particles stay where they were emitted and
  // outlast the short waits, so a particle count is a running total of what was asked for. The
  // limit of 200 leaves room for several bursts of 30.
  json o = Obj(name, {0, 0.2f, 0},
               {{{"type", "ParticleSystem"},
                 {"fields", {{"playOnAwake", false}, {"looping", false}, {"rateOverTime", 0}, {"startLifetime", 10}, {"startSpeed", 0},
                             {"simulationSpace", "World"}, {"maxParticles", 200}}}}});
  o["active"] = false;
  o["scale"] = V(scale);
  return o;
}
// A foot whose volume reaches 0.6 below and above its node.
json Foot(const std::string& name, Vec3 at, const std::string& soundType, json extra = json::array()) {
  // The box is 1.2 high and centred on the node. A foot 0.5 above a surface reaches 0.1 into it,
  // enough to touch.
  json components = {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", V(Vec3(0.2f, 1.2f, 0.2f))}}}},
                     {{"type", "StepTrigger"}, {"fields", {{"m_SoundType", soundType}}}}};
  for (const json& c : extra) components.push_back(c);
  return Obj(name, at, components);
}

// Where a foot is put down: its node stands 0.5 above the surface.
const Vec3 kOnGround(-5, 0.5f, 0);
// The water fills x 0 to 10 with its top at 0. The pool floor's top is at -3, which is 3.5 below
// this foot.
const Vec3 kOnWater(5, 0.5f, 0);
// The curb's top is at 0.2 and the foot reaches down to -0.1, so here it is inside the curb and
// the ground at once.
const Vec3 kOnCurb(-3, 0.5f, 0);
// The sign spans y 4.8 to 5.2 and the foot reaches down to 4.9, so it does touch something, only
// not ground or water.
const Vec3 kAtSign(-5, 5.5f, 0);
// A lifted foot stands at 1.5 and reaches down to 0.9, clear of the ground and of the curb.
const Vec3 kLifted(0, 1.0f, 0);  // added to a foot's place

// Each test calls Load first; until then `manager` is null and the scene is empty. Steps are then
// made by moving a foot with Put and letting time pass with Wait, since a touch is only noticed
// while the engine runs.
struct Footsteps : ::testing::Test {
  TestEngine t;
  StepsManager* manager = nullptr;

  void Load(json managerFields = json::object(), json rightFootExtra = json::array()) {
    json fields = {{"Tracks", "@/Effects/Print#ParticleSystem"},
                   {"Dust", "@/Effects/Dust#ParticleSystem"},
                   {"WaterSplash", "@/Effects/Splash#ParticleSystem"},
                   {"GroundLayer", {"Ground"}},
                   {"WaterMask", {"Water"}},
                   {"Scale", V(Vec3(2, 2, 2))},
                   {"clips", {"StepConcrete", "StepGrass"}},
                   {"WaterClips", {"WaterSplash"}}};
    // Keys given by the caller replace the defaults above and the rest stay, so a test names only
    // what it changes.
    fields.update(managerFields);
    json objects = json::array();
    objects.push_back(Solid("Ground", "Ground", {-5, -0.5f, 0}, {10, 1, 20}));
    objects.push_back(Solid("Curb", "Ground", {-3, 0.1f, 0}, {1, 0.2f, 1}));
    objects.push_back(Solid("Water", "Water", {5, -0.5f, 0}, {10, 1, 20}));
    objects.push_back(Solid("Pool Floor", "Ground", {5, -3.5f, 0}, {10, 1, 20}));
    objects.push_back(Solid("Sign", "Obstacle", {-5, 5, 0}, {1, 0.4f, 1}));
    objects.push_back(Obj("Effects", {0, 0, 0}, json::array(),
                          {Emitter("Print", {1, 1, 1}), Emitter("Dust", {1, 1, 1}), Emitter("Splash", {0.5f, 0.5f, 0.5f})}));
    // The feet are trigger boxes under one kinematic body, which moves only when a test moves it.
    // Both start lifted, so loading the scene makes no step.
    objects.push_back(Obj("Walker", {0, 0, 0},
                          {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                           {{"type", "StepsManager"}, {"fields", fields}}},
                          {Foot("Left Foot", kOnGround + kLifted, "ThreeDimensionSound"),
                           Foot("Right Foot", kOnGround + Vec3(0.4f, 0, 0) + kLifted, "TwoDimensionSound",
                                rightFootExtra)}));
    // Stands past the water's edge at x 10 and outside the walker, so it touches nothing at first
    // and has no StepsManager above it.
    objects.push_back(Obj("Loose Foot", {20, 1, 0},
                          {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}}},
                          {Foot("Foot", {0, 0, 0}, "TwoDimensionSound")}));
    t.Load(json{{"scene", "Footsteps Test"}, {"objects", objects}}.dump());
    manager = t.Object("Walker").GetComponent<StepsManager>();
    t.Frames(2);
  }

  StepTrigger& FootOf(const std::string& name) { return *t.Object("Walker/" + name).GetComponent<StepTrigger>(); }
  // Sets the world position; the walker stands at the origin, so the feet's places in the scene
  // and the constants above agree.
  void Put(const std::string& name, Vec3 at) { t.Object("Walker/" + name).Node().SetPosition(at); }
  void Wait(double seconds) { t.Seconds(seconds); }
  // An unset emitter counts as empty, so a missing one shows as a wrong count and not as a crash.
  int Count(const platform::Ref<platform::ParticleSystem>& emitter) { return emitter ? emitter->ParticleCount() : 0; }
  // Returns a copy of the record so far; call it again after further steps.
  std::vector<platform::PlayRecord> Sounds() { return t.engine().GetService<platform::AudioMixer>().Played(); }
};

TEST_F(Footsteps, TwoFeetDownWithinTheWaitGiveOneStep) {
  Load();
  Put("Left Foot", kOnGround);
  Wait(0.1);
  Put("Right Foot", kOnGround + Vec3(0.4f, 0, 0));
  Wait(0.05);
  // Without this, the single print below could also mean that the right foot never arrived.
  EXPECT_TRUE(FootOf("Right Foot").HasTrack()) << "the right foot did touch";
  EXPECT_EQ(Count(manager->Tracks), 1);
  EXPECT_EQ(Count(manager->Dust), 30);
  std::vector<platform::PlayRecord> sounds = Sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(IsGroundClip(sounds[0].clip)) << sounds[0].clip;
  EXPECT_EQ(sounds[0].source, "Left Foot");
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.2f) << "the manager's step volume";
  EXPECT_EQ(sounds[0].spatialBlend, 1.0f) << "a 3D foot";

  // Once the wait is over, the next foot down steps again.
  Put("Left Foot", kOnGround + kLifted);
  // Both feet have to leave the ground, because a step comes from entering a collider and a foot
  // resting inside one enters nothing.
  Put("Right Foot", kOnGround + Vec3(0.4f, 0, 0) + kLifted);
  Wait(0.2);
  // The other foot leads this time, so the source and the 2D blend of the second sound show that
  // each foot plays through its own source.
  Put("Right Foot", kOnGround + Vec3(0.4f, 0, 0));
  Wait(0.05);
  EXPECT_EQ(Count(manager->Tracks), 2);
  sounds = Sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].source, "Right Foot");
  EXPECT_EQ(sounds[1].spatialBlend, 0.0f);
}

TEST_F(Footsteps, TheFootprintLiesFlatAlongTheFootAndTheTemplatesStayUntouched) {
  Load();
  // Taken before the first step, while Tracks still refers to the template. The step below puts a
  // live copy in its place, and this pointer is then the only way back to the template.
  platform::ParticleSystem* printTemplate = manager->Tracks.Get();
  platform::Transform& foot = t.Object("Walker/Left Foot").Node();
  // A heading off the world axes, so that a print with a fixed direction would not pass for one
  // that follows the foot.
  foot.SetRotation(platform::Euler(0, 30, 0));
  Put("Left Foot", kOnGround);
  Wait(0.05);

  ASSERT_EQ(Count(manager->Tracks), 1);
  const platform::Particle& print = manager->Tracks->Particles()[0];
  EXPECT_NEAR(print.position.x, kOnGround.x, 1e-5f);
  // Just above the ground's top at 0, and not at the height of the foot's node, 0.5.
  EXPECT_NEAR(print.position.y, 0.0085f, 1e-5f);
  EXPECT_NEAR(print.position.z, kOnGround.z, 1e-5f);
  const platform::Quat lying = platform::Euler(print.rotation3D);
  // The print's visible side is its local -z and its top edge is +y. Lying flat turns the first to
  // the sky and leaves the second along the foot.
  const Vec3 back = lying * Vec3(0, 0, -1);
  const Vec3 up = lying * Vec3(0, 1, 0);
  EXPECT_NEAR(platform::Distance(back, Vec3(0, 1, 0)), 0, 1e-4f) << "faces up off the ground";
  EXPECT_NEAR(platform::Distance(up, foot.Forward()), 0, 1e-4f) << "points where the foot points";

  // On flat ground the dust turns back to the foot's own heading.
  platform::Transform& dust = manager->Dust->Node();
  EXPECT_NEAR(platform::Distance(dust.Position(), print.position), 0, 1e-5f);
  EXPECT_NEAR(platform::Distance(dust.Forward(), foot.Forward()), 0, 1e-4f);
  EXPECT_NEAR(platform::Distance(dust.Up(), Vec3(0, 1, 0)), 0, 1e-4f);

  // Live copies under the walker, made once; the templates keep nothing.
  platform::Transform& walker = t.Object("Walker").Node();
  // The splash is checked as well although no foot has touched water: one step on the ground
  // brings all three copies to life.
  for (const auto* emitter : {&manager->Tracks, &manager->Dust, &manager->WaterSplash}) {
    ASSERT_TRUE(*emitter);
    EXPECT_TRUE((*emitter)->Owner().ActiveInHierarchy());
    EXPECT_EQ((*emitter)->Node().Parent(), &walker);
  }
  // The manager's Scale of 2 replaces the templates' 1 on prints and dust.
  EXPECT_EQ(manager->Tracks->Node().LocalScale(), Vec3(2, 2, 2));
  EXPECT_EQ(manager->Dust->Node().LocalScale(), Vec3(2, 2, 2));
  EXPECT_EQ(manager->WaterSplash->Node().LocalScale(), Vec3(0.5f)) << "the splash keeps its own scale";
  EXPECT_EQ(manager->WaterSplash->Node().LocalPosition(), Vec3(0, 0.2f, 0)) << "the template's local placement";
  EXPECT_EQ(printTemplate->ParticleCount(), 0);
  EXPECT_FALSE(printTemplate->Owner().ActiveSelf());

  const platform::ParticleSystem* livePrint = manager->Tracks.Get();
  Put("Left Foot", kOnGround + kLifted);
  // Outlasts the wait, so the second landing counts as a step of its own and would expose a second
  // copy being made.
  Wait(0.25);
  Put("Left Foot", kOnGround);
  Wait(0.05);
  EXPECT_EQ(manager->Tracks.Get(), livePrint) << "reused";
  EXPECT_EQ(livePrint->ParticleCount(), 2);
  EXPECT_EQ(t.Object("Walker").Node().ChildCount(), 5u) << "two feet and three emitters";
}

// One landing of the left foot: where its node is put, the particle counts expected from each
// emitter, and the sound.
struct Surface {
  const char* name;
  Vec3 at;
  int prints, dust, splash;
  const char* sound;  // "ground", a clip name, or "" for none
};

// Takes WithParamInterface and not TestWithParam, because Footsteps already derives from
// ::testing::Test and a second Test base would be ambiguous.
class FootstepSurfaces : public Footsteps, public ::testing::WithParamInterface<Surface> {};

TEST_P(FootstepSurfaces, TheGroundUnderTheFootChoosesTheEffectsAndTheSound) {
  const Surface s = GetParam();
  Load();
  // First moves the foot into free air above the target, so that it comes down onto the surface
  // from above. Over the sign it hangs at 7, reaching down to 6.4, well clear of the sign's top at
  // 5.2.
  Put("Left Foot", s.at + Vec3(0, 1.5f, 0));
  Wait(0.05);
  Put("Left Foot", s.at);
  Wait(0.05);
  // Holds for the sign too, where nothing is shown or played.
  EXPECT_TRUE(manager->waitrack) << "every step starts the wait";
  EXPECT_EQ(Count(manager->Tracks), s.prints);
  EXPECT_EQ(Count(manager->Dust), s.dust);
  EXPECT_EQ(Count(manager->WaterSplash), s.splash);
  const std::vector<platform::PlayRecord> sounds = Sounds();
  const std::string want = s.sound;
  if (want.empty()) {
    EXPECT_TRUE(sounds.empty());
  } else {
    ASSERT_EQ(sounds.size(), 1u);
    if (want == "ground") {
      EXPECT_TRUE(IsGroundClip(sounds[0].clip)) << sounds[0].clip;
    } else {
      EXPECT_EQ(sounds[0].clip, want);
    }
  }
  if (s.splash > 0) {
    const Vec3 at = manager->WaterSplash->Node().Position();
    // The splash sits just above the water's top at 0, straight below the foot.
    EXPECT_NEAR(platform::Distance(at, Vec3(s.at.x, 0.0085f, s.at.z)), 0, 1e-5f);
  }
}

// The sign is on the Obstacle layer, which is in neither GroundLayer nor WaterMask, hence the
// empty row. The row names become test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Steps, FootstepSurfaces,
                         ::testing::Values(Surface{"Ground", kOnGround, 1, 30, 0, "ground"},
                                           // The pool floor lies 3.5 below the foot, beyond the probe.
                                           Surface{"Water", kOnWater, 0, 0, 30, "WaterSplash"},
                                           Surface{"Nothing", kAtSign, 0, 0, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Footsteps, AFootEnteringASecondColliderRestartsTheWaitButPlaysNothing) {
  Load();
  Put("Left Foot", kOnGround);
  // Long enough for the wait to run out, so that a set flag further down can only come from the
  // second touch.
  Wait(0.3);
  ASSERT_FALSE(manager->waitrack);
  ASSERT_EQ(Sounds().size(), 1u);
  // The ground reaches from x -10 to 0, so moving to -3 enters the curb without leaving the
  // ground.
  Put("Left Foot", kOnCurb);  // still inside the ground
  Wait(0.05);
  EXPECT_TRUE(manager->waitrack);
  EXPECT_EQ(Count(manager->Tracks), 1);
  EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(Footsteps, StepsSwitchedOffStillStartTheWait) {
  Load();
  manager->EnableSteps(false);
  Put("Left Foot", kOnGround);
  Wait(0.05);
  // The switch mutes prints, dust and sound but not the timing, so a touch made while it is off
  // still holds back those right after it.
  EXPECT_TRUE(manager->waitrack);
  EXPECT_EQ(Count(manager->Tracks), 0);
  EXPECT_EQ(Count(manager->Dust), 0);
  EXPECT_TRUE(Sounds().empty());

  manager->EnableSteps(true);
  // Switching back on plays nothing for a foot already down; it has to leave the ground, let the
  // wait pass and land again.
  Put("Left Foot", kOnGround + kLifted);
  Wait(0.25);
  Put("Left Foot", kOnGround);
  Wait(0.05);
  EXPECT_EQ(Count(manager->Tracks), 1);
}

TEST_F(Footsteps, AWalkerSwitchedOffMidStepStepsAgainWhenBack) {
  Load();
  Put("Left Foot", kOnGround);
  Wait(0.05);
  ASSERT_EQ(Sounds().size(), 1u);
  platform::GameObject& walker = t.Object("Walker");
  // If the flag of the interrupted wait stayed set, the landing at the end of this test would be
  // swallowed.
  walker.SetActive(false);  // inside the wait, with the foot on the ground
  t.Frames(1);
  // Moved while the walker is off, so that he comes back with the foot already in the air.
  Put("Left Foot", kOnGround + kLifted);
  walker.SetActive(true);
  t.Frames(3);
  EXPECT_EQ(Sounds().size(), 1u) << "coming back replays no step";
  Put("Left Foot", kOnGround);
  Wait(0.05);
  EXPECT_EQ(Sounds().size(), 2u);
  // One print and not two, although two steps were heard: the first print went when the walker was
  // switched off.
  EXPECT_EQ(Count(manager->Tracks), 1) << "the walker's emitters were cleared while it was off";
}

TEST_F(Footsteps, AFootSetsUpItsAudioSourceFromItsManager) {
  // The right foot brings a source of its own; the left gets one added.
  Load(json::object(), {{{"type", "AudioSource"}, {"fields", {{"volume", 0.7}}}}});
  // Collects every source on the foot, to show that its own was reused and no second one was added
  // beside it.
  std::vector<platform::AudioSource*> sources;
  t.Object("Walker/Right Foot").GetComponents(sources);
  ASSERT_EQ(sources.size(), 1u);
  StepTrigger& right = FootOf("Right Foot");
  EXPECT_EQ(right.StepAudio.Get(), sources[0]);
  EXPECT_EQ(right._StepsManager.Get(), manager);
  // The 0.7 set in the scene gives way to the manager's step volume.
  EXPECT_FLOAT_EQ(sources[0]->volume, 0.2f);
  EXPECT_EQ(sources[0]->spatialBlend, 0.0f);

  StepTrigger& left = FootOf("Left Foot");
  ASSERT_TRUE(left.StepAudio);
  EXPECT_EQ(&left.StepAudio->Owner(), &t.Object("Walker/Left Foot"));
  EXPECT_FLOAT_EQ(left.StepAudio->volume, 0.2f);
  EXPECT_EQ(left.StepAudio->spatialBlend, 1.0f);

  // Without a manager above it a foot keeps the default volume and reports nothing.
  StepTrigger& loose = *t.Object("Loose Foot/Foot").GetComponent<StepTrigger>();
  EXPECT_FALSE(loose._StepsManager);
  ASSERT_TRUE(loose.StepAudio);
  EXPECT_FLOAT_EQ(loose.StepAudio->volume, 1.0f);
  // Set down 3 along z from the walker's feet, which are still lifted, so any sound would have to
  // come from this foot.
  t.Object("Loose Foot").Node().SetPosition(kOnGround + Vec3(0, 0, 3));
  Wait(0.05);
  // Proves the touch, so the silence checked next is down to the absent manager and not to a
  // missed landing.
  EXPECT_TRUE(loose.HasTrack());
  EXPECT_TRUE(Sounds().empty());
}

// ---- On the proving ground ---------------------------------------------------

// The player walks north from the water start point into the strip of water
// (z 10 to 13) through scripted input; the walk clip puts each sole's trigger
// sphere down in turn, twice per 0.8 s stride.
TEST(FootstepsOnProvingGround, WalkingStepsWithEachFootInTurnAndSplashesInTheWater) {
  TestEngine t;
  ASSERT_TRUE(t.engine().Scenes().LoadNow("Proving Ground"));
  // The mixer keeps one record for the whole scene, so steps of other walkers would upset the
  // counts and the left-right order below.
  t.Object("Followers").SetActive(false);
  core::GameManager::Instance()->SetPlayerPosition(&t.Object("Start Points/Water").Node());
  auto& mixer = t.engine().GetService<platform::AudioMixer>();
  // Lets the player arrive and settle; whatever that played is cleared before the second of
  // silence is measured.
  t.Seconds(1);
  mixer.ClearPlayed();
  t.Seconds(1);
  EXPECT_TRUE(mixer.Played().empty()) << "standing feet stay down and step nowhere";

  t.engine().GetService<platform::Input>().Script().SetAxis("Vertical", 1);
  const platform::Transform& player = t.Object("Player").Node();
  double walked = 0;
  // Stops 1.5 into the strip of water, far enough for a foot to have landed in it, or gives up
  // after 20 s of engine time.
  while (player.Position().z < 11.5f && walked < 20) {
    t.Seconds(0.1);
    walked += 0.1;
  }
  ASSERT_LT(walked, 20) << "the player never reached the water";
  const std::vector<platform::PlayRecord> sounds = mixer.Played();
  // Two steps a stride, give or take the one under way.
  EXPECT_NEAR(static_cast<double>(sounds.size()), walked / 0.4, 2.0) << "walked " << walked << " s";
  // Guards the fixed indices and the first and last entries read below, and makes sure the walk
  // was long enough to judge.
  ASSERT_GE(sounds.size(), 6u);
  for (std::size_t i = 1; i < sounds.size(); ++i)
    EXPECT_NE(sounds[i].source, sounds[i - 1].source) << "step " << i << ": the feet take turns";
  // On the flat, a step every 0.4 s; nearer the water a swinging foot meets the water's volume early.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(sounds[i].time - sounds[i - 1].time, 0.4, 0.05) << "step " << i;
  EXPECT_TRUE(IsGroundClip(sounds.front().clip)) << "the walk starts on the ground";
  EXPECT_EQ(sounds.back().clip, "WaterSplash");
  for (const platform::PlayRecord& r : sounds) EXPECT_EQ(r.spatialBlend, 1.0f);

  const StepsManager& manager = *t.Object("Player").GetComponent<StepsManager>();
  ASSERT_TRUE(manager.WaterSplash);
  EXPECT_GT(manager.WaterSplash->ParticleCount(), 0);
  const Vec3 splash = manager.WaterSplash->Node().Position();
  EXPECT_NEAR(splash.y, 0.0085f, 1e-3f) << "on the water bed's surface";
  // The strip begins at z 10, so the splash is placed in the water and not where the walk began.
  EXPECT_GT(splash.z, 10.0f);
  ASSERT_TRUE(manager.Tracks);
  EXPECT_GT(manager.Tracks->ParticleCount(), 0) << "prints on the way there";
}

}  // namespace
