// HUD markers: projection to the screen or its edge, the distance to the
// player, what hides a marker, the screen size, the single instance, and the
// projection seeing the camera where the rig put it in the same frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/content/Settings.h"
#include "platform/hud/HudMarker.h"
#include "platform/hud/HudMarkerSystem.h"
#include "support/Testing.h"

using namespace platform;

namespace {

// Camera and player start at the same spot, (0, 0, -10), so a test that needs the two distances to
// differ has to move one of them. The raw pointers only refer to objects made in t's engine.
struct Hud : ::testing::Test {
  testing_support::TestEngine t;
  HudMarkerSystem* hud = nullptr;
  Camera* camera = nullptr;
  GameObject* player = nullptr;

  void SetUp() override {
    hud = &t.engine().CreateObject("Hud").AddComponent<HudMarkerSystem>();
    GameObject& cam = t.engine().CreateObject("Player Camera");
    cam.Node().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    // The tangent of half of 90 degrees is 1, so height over depth is the share of the half
    // screen: 5 up at depth 10 gives 0.5, or 25 px above the middle.
    camera->fieldOfView = 90;
    player = &t.engine().CreateObject("Player");
    player->Node().SetPosition({0, 0, -10});
    hud->SetPlayerCamera(camera);
    hud->SetPlayerNode(&player->Node());
    // 2:1, so a point 45 degrees up is at the top edge and one 63.4 degrees
    // right at the right edge.
    hud->SetScreenSize({200, 100});
    // With a 200 x 100 screen an off-screen marker is held between 10 and 190 across and between
    // 10 and 90 down, the edge values in the case table.
    hud->edgeMargin = 10;
  }

  HudMarker& Marker(Vec3 at) {
    GameObject& go = t.engine().CreateObject("Target");
    go.Node().SetPosition(at);
    auto& m = go.AddComponent<HudMarker>();
    m.icon = "Objective";
    return m;
  }
};

TEST_F(Hud, ProjectsOnScreenOrToTheEdge) {
  // The angle is in degrees clockwise from up, negative to the left: right is 90, straight down
  // 180. Markers on the screen read 0. Screen y grows downwards.
  struct Case {
    const char* name;
    Vec3 at;
    bool onScreen;
    Vec2 position;
    float angle;
  };
  // "Up and right" lands 200 px right and 100 px up of the middle. Pulling it back along that line
  // until it fits the 90 x 40 half box divides by 100 / 40 = 2.5, which gives 80 and 40, so (180,
  // 10).
  const Case cases[] = {
      {"ahead", {0, 0, 0}, true, {100, 50}, 0},
      {"up", {0, 5, 0}, true, {100, 25}, 0},
      {"far right", {40, 0, 0}, false, {190, 50}, 90},
      {"up and right", {40, 20, 0}, false, {180, 10}, std::atan2(2.0f, 1.0f) * kRad2Deg},
      {"far left and down", {-40, -20, 0}, false, {20, 90}, -180 + std::atan2(2.0f, 1.0f) * kRad2Deg},
      // Behind the camera a plain projection would mirror the side.
      {"behind, right", {5, 0, -20}, false, {190, 50}, 90},
      {"straight behind", {0, 0, -20}, false, {100, 90}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudMarker& m = Marker(c.at);
    // The view is filled during a frame, so it has to run before View is read.
    t.Frames(1);
    const HudMarkerView& v = m.View();
    EXPECT_TRUE(v.visible);
    EXPECT_EQ(v.onScreen, c.onScreen);
    EXPECT_NEAR(v.screenPosition.x, c.position.x, 1e-3f);
    EXPECT_NEAR(v.screenPosition.y, c.position.y, 1e-3f);
    EXPECT_NEAR(v.angle, c.angle, 1e-3f);
    // Every case adds an object to the same engine. Switching it off leaves the next case with its
    // own marker alone.
    m.Owner().SetActive(false);
  }
}

TEST_F(Hud, DistanceIsFromThePlayerNode) {
  // 2.5 - (-10) gives 12.5. Both 12.5 and the later 102.5 tell the rounding from half-to-even,
  // which would print 12 and 102.
  HudMarker& m = Marker({0, 0, 2.5f});
  player->Node().SetPosition({0, 0, -10});
  t.Frames(1);
  EXPECT_FLOAT_EQ(m.View().distance, 12.5f);
  // Halves away from zero.
  EXPECT_EQ(m.DistanceText(), "13 m");
  // The distance is now 1.5, which reads 2, and the default suffix brings its own space.
  player->Node().SetPosition({0, 0, 1});
  t.Frames(1);
  EXPECT_EQ(m.DistanceText(), "2 m");
  // A new suffix shows even while the number stays the same.
  m.distanceSuffix = "m";
  t.Frames(1);
  EXPECT_EQ(m.DistanceText(), "2m");
  m.distanceSuffix = "";
  // The player stands on the marked point. A distance of zero is still printed as a number, not
  // left blank.
  player->Node().SetPosition({0, 0, 2.5f});
  t.Frames(1);
  EXPECT_EQ(m.DistanceText(), "0");
  player->Node().SetPosition({0, 0, -100});
  t.Frames(1);
  EXPECT_EQ(m.DistanceText(), "103");
  m.showDistance = false;
  t.Frames(1);
  EXPECT_EQ(m.DistanceText(), "");
  // Without a player node the camera stands in for it.
  hud->SetPlayerNode(nullptr);
  t.Frames(1);
  // The player was last at z -100, so 12.5 can only come from the camera, still at z -10. The
  // distance is also kept up while showDistance is off.
  EXPECT_FLOAT_EQ(m.View().distance, 12.5f);
}

TEST_F(Hud, WhatHidesAMarker) {
  HudMarker& ahead = Marker({0, 0, 0});
  // At depth 10 the right edge lies 20 units out, so 100 is far off the screen.
  HudMarker& aside = Marker({100, 0, 0});
  ahead.showOnScreen = false;
  aside.showOffScreen = false;
  t.Frames(1);
  EXPECT_FALSE(ahead.View().visible);
  // onScreen tells where the point falls even when the marker is hidden, so code that draws has to
  // check visible as well.
  EXPECT_TRUE(ahead.View().onScreen);
  EXPECT_FALSE(aside.View().visible);
  EXPECT_EQ(ahead.DistanceText(), "");

  // Same point as the hidden marker above, but with the default switches, so the point itself is
  // not what hides it.
  HudMarker& plain = Marker({0, 0, 0});
  t.Frames(1);
  ASSERT_TRUE(plain.View().visible);
  struct Step {
    const char* name;
    // Lambdas without captures turn into plain function pointers, so the fixture and the marker
    // come in as arguments.
    void (*hide)(Hud&, HudMarker&);
    void (*show)(Hud&, HudMarker&);
  };
  const Step steps[] = {
      {"no player camera", [](Hud& f, HudMarker&) { f.hud->SetPlayerCamera(nullptr); },
       [](Hud& f, HudMarker&) { f.hud->SetPlayerCamera(f.camera); }},
      {"camera switched off", [](Hud& f, HudMarker&) { f.camera->Owner().SetActive(false); },
       [](Hud& f, HudMarker&) { f.camera->Owner().SetActive(true); }},
      {"system disabled", [](Hud& f, HudMarker&) { f.hud->SetEnabled(false); },
       [](Hud& f, HudMarker&) { f.hud->SetEnabled(true); }},
      {"marker disabled", [](Hud&, HudMarker& m) { m.SetEnabled(false); },
       [](Hud&, HudMarker& m) { m.SetEnabled(true); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.hide(*this, plain);
    t.Frames(1);
    // The frame before left the view visible, so a view that was merely no longer updated would
    // fail here.
    EXPECT_FALSE(plain.View().visible);
    // Undoing the step shows that hiding does not stick, and gives the next step a visible marker
    // to start from.
    s.show(*this, plain);
    t.Frames(1);
    EXPECT_TRUE(plain.View().visible);
  }
}

TEST_F(Hud, MarkedPointTakesTheOffset) {
  HudMarker& m = Marker({0, 0, 0});
  // 5 up at depth 10 is half of the half height, so y is 50 - 25 = 25, as if the object itself
  // stood there.
  m.worldOffset = {0, 5, 0};
  t.Frames(1);
  EXPECT_NEAR(m.View().screenPosition.y, 25, 1e-3f);
}

TEST(HudScreen, SizeComesFromTheSettings) {
  testing_support::TestEngine t;
  // The shipped settings say 1280 x 720.
  auto& a = t.engine().CreateObject("A").AddComponent<HudMarkerSystem>();
  EXPECT_EQ(a.ScreenSize(), Vec2(1280, 720));
  t.engine().GetSettings().SetValue("ScreenWidth", "800");
  // The height is not a number and falls back to 720 by itself, while the valid width of 800 is
  // kept.
  t.engine().GetSettings().SetValue("ScreenHeight", "wide");
  auto& b = t.engine().CreateObject("B").AddComponent<HudMarkerSystem>();
  EXPECT_EQ(b.ScreenSize(), Vec2(800, 720));
  // The height still says "wide", so with a negative width both sides fall back.
  t.engine().GetSettings().SetValue("ScreenWidth", "-5");
  auto& c = t.engine().CreateObject("C").AddComponent<HudMarkerSystem>();
  EXPECT_EQ(c.ScreenSize(), Vec2(1280, 720));
  // One zero side rejects the whole call: the height stays 720 and does not become 100.
  c.SetScreenSize({0, 100});
  EXPECT_EQ(c.ScreenSize(), Vec2(1280, 720));
}

TEST(HudInstance, FirstCreatedIsRegisteredAndAnotherIsFoundWhenItGoes) {
  testing_support::TestEngine t;
  EXPECT_EQ(HudMarkerSystem::Instance(), nullptr);
  auto& first = t.engine().CreateObject("First").AddComponent<HudMarkerSystem>();
  auto& second = t.engine().CreateObject("Second").AddComponent<HudMarkerSystem>();
  EXPECT_EQ(HudMarkerSystem::Instance(), &first);
  DestroyImmediate(first.Owner());
  // Has to be checked before Instance is called again, because Instance registers the system it
  // finds. The reference first is dead from here on.
  EXPECT_EQ(HudMarkerSystem::Registered(), nullptr);
  EXPECT_EQ(HudMarkerSystem::Instance(), &second);
  EXPECT_EQ(HudMarkerSystem::Registered(), &second);
}

TEST(HudWithRig, ProjectsFromWhereTheRigPutTheCameraThisFrame) {
  testing_support::TestEngine t;
  // The HUD comes first, so its per-frame work could run before the rig's.
  auto& hud = t.engine().CreateObject("Hud").AddComponent<HudMarkerSystem>();
  GameObject& target = t.engine().CreateObject("Target");
  // Seen from the origin, where the main camera starts, the target is about 84 degrees to the
  // right. From the shot at (100, 0, 0) it is straight ahead.
  target.Node().SetPosition({100, 0, 10});
  auto& marker = target.AddComponent<HudMarker>();
  GameObject& main = t.engine().CreateObject("Main Camera");
  auto& camera = main.AddComponent<Camera>();
  main.AddComponent<CameraBrain>();
  hud.SetPlayerCamera(&camera);
  GameObject& shot = t.engine().CreateObject("Shot");
  shot.Node().SetPosition({100, 0, 0});
  shot.AddComponent<VirtualCamera>();
  // Exactly one frame: a projection that lags one frame behind the rig would pass after a second
  // one.
  t.Frames(1);
  EXPECT_TRUE(marker.View().onScreen);
  // A point straight ahead lands in the middle of the 1280 x 720 screen whatever the field of
  // view.
  EXPECT_NEAR(marker.View().screenPosition.x, 640, 1e-2f);
  EXPECT_NEAR(marker.View().screenPosition.y, 360, 1e-2f);
}

}  // namespace

namespace {

TEST(HudContent, FieldsAreReadFromTheScene) {
  testing_support::TestEngine t;
  // "@/Cam#Camera" refers to a component on an object, "@/Player" to the object's node.
  t.Load(R"({ "scene": "Hud", "objects": [
      { "name": "Player", "position": [0, 0, -10] },
      { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "fields": { "fieldOfView": 90 } } ] },
      { "name": "Hud", "components": [ { "type": "HudMarkerSystem", "fields": {
          "playerCamera": "@/Cam#Camera", "playerNode": "@/Player", "edgeMargin": 12 } } ] },
      { "name": "Goal", "components": [ { "type": "HudMarker", "fields": {
          "icon": "Flag", "showOnScreen": true, "showOffScreen": false, "showDistance": true,
          "distanceSuffix": " metres", "worldOffset": [0, 1, 0] } } ] } ] })");
  auto* hud = t.Object("Hud").GetComponent<HudMarkerSystem>();
  auto* goal = t.Object("Goal").GetComponent<HudMarker>();
  ASSERT_TRUE(hud && goal);
  EXPECT_EQ(hud->PlayerCamera(), t.Object("Cam").GetComponent<Camera>());
  EXPECT_EQ(hud->PlayerNode(), &t.Object("Player").Node());
  EXPECT_EQ(hud->edgeMargin, 12);
  EXPECT_EQ(goal->icon, "Flag");
  EXPECT_FALSE(goal->showOffScreen);
  EXPECT_EQ(goal->worldOffset, Vec3(0, 1, 0));
  t.Frames(1);
  EXPECT_TRUE(goal->View().onScreen);
  // The goal is 10 units from the player, or about 10.05 with the offset of 1 up, so the text
  // reads 10 either way. The suffix is appended as written, with its leading space.
  EXPECT_EQ(goal->DistanceText(), "10 metres");
}

}  // namespace
