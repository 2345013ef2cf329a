// The camera types as content names them: fields read from a scene file,
// operations called from event lists, and content errors.
#include <gtest/gtest.h>

#include "RigFixture.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/content/Registry.h"
#include "platform/scene/SceneManager.h"

using namespace camera_testing;

namespace {

// Covers the different spellings content may use: the blend style as a number but the update
// method by name, and curve keys as [time, value], as four numbers with both slopes, or as an
// object. Objects refer to each other by path, as in "@/Player". Changing a value here means
// changing its check in the test below.
const char* kScene = R"({
  "scene": "Rig",
  "objects": [
    { "name": "Player", "position": [1, 0, 2] },
    { "name": "Main Camera", "tag": "MainCamera",
      "components": [
        { "type": "Camera", "fields": { "fieldOfView": 50, "nearClip": 0.1, "farClip": 500 } },
        { "type": "CameraBrain", "fields": {
            "updateMethod": "SmartUpdate", "impulseGain": 0.5,
            "defaultBlend": { "style": 7, "duration": 1.5,
              "customCurve": { "interpolation": "Linear",
                               "keys": [[0, 0], [0.5, 0.9, 0, 0], { "time": 1, "value": 1 }] } } } } ] },
    { "name": "Orbit",
      "components": [
        { "type": "OrbitCamera", "fields": {
            "priority": 12, "follow": "@/Player", "fieldOfView": 45, "followDamping": 0.25,
            "horizontalAxis": { "value": 30, "inputAxisName": "Mouse X", "maxSpeed": 200, "accelTime": 0.1,
                                "decelTime": 0.2, "invert": true },
            "verticalAxis": { "value": 0.25, "inputAxisName": "Mouse Y", "maxSpeed": 1.5 },
            "topRig": { "height": 5, "radius": 2 },
            "middleRig": { "height": 3, "radius": 4 },
            "bottomRig": { "height": 1, "radius": 3 } } } ] },
    { "name": "Focus",
      "components": [
        { "type": "VirtualCamera", "fields": {
            "priority": 0, "follow": "@/Player", "lookAt": "@/Player", "followOffset": [0, 1, -3],
            "followSpace": "TargetHeading", "lookAtOffset": [0, 1.5, 0], "aimDamping": 0.5 } } ] },
    { "name": "Shaker",
      "components": [
        { "type": "ImpulseSource", "fields": {
            "amplitude": 0.3, "frequency": 20, "duration": 0.8, "attackTime": 0.05, "decayTime": 0.5,
            "dissipationDistance": 50, "defaultVelocity": [0, -2, 0], "seed": 7 } } ] }
  ] })";

TEST(CameraContent, FieldsAreReadFromTheScene) {
  testing_support::TestEngine t;
  t.Load(kScene);
  auto* brain = t.Object("Main Camera").GetComponent<CameraBrain>();
  auto* camera = t.Object("Main Camera").GetComponent<Camera>();
  auto* orbit = t.Object("Orbit").GetComponent<OrbitCamera>();
  auto* focus = t.Object("Focus").GetComponent<VirtualCamera>();
  auto* shaker = t.Object("Shaker").GetComponent<ImpulseSource>();
  // Every pointer is used below, so a missing component has to end the test here.
  ASSERT_TRUE(brain && camera && orbit && focus && shaker);

  // Values such as 50 and 0.5 are exact in floats and compared exactly; those like 0.1 are not,
  // and need the tolerant check.
  EXPECT_EQ(camera->fieldOfView, 50);
  EXPECT_FLOAT_EQ(camera->nearClip, 0.1f);
  EXPECT_EQ(camera->farClip, 500);
  EXPECT_EQ(brain->updateMethod, CameraUpdateMethod::SmartUpdate);
  EXPECT_EQ(brain->impulseGain, 0.5f);
  // The scene's style number 7.
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::Custom);
  EXPECT_EQ(brain->defaultBlend.duration, 1.5f);
  // One key for each of the three spellings.
  ASSERT_EQ(brain->defaultBlend.customCurve.keys.size(), 3u);
  // 0.25 is halfway between the first two keys, so half of 0.9. Had the curve not been used, the
  // linear fallback would give 0.25.
  EXPECT_FLOAT_EQ(brain->defaultBlend.Evaluate(0.25f), 0.45f);

  EXPECT_EQ(orbit->priority, 12);
  // The path from the scene has become a reference to the player's node.
  EXPECT_EQ(orbit->follow.Get(), &t.Object("Player").Node());
  EXPECT_EQ(orbit->fieldOfView, 45);
  EXPECT_EQ(orbit->followDamping, 0.25f);
  EXPECT_EQ(orbit->horizontalAxis.value, 30);
  EXPECT_EQ(orbit->horizontalAxis.inputAxisName, "Mouse X");
  EXPECT_EQ(orbit->horizontalAxis.maxSpeed, 200);
  EXPECT_TRUE(orbit->horizontalAxis.invert);
  EXPECT_FLOAT_EQ(orbit->horizontalAxis.decelTime, 0.2f);
  // Fields a scene leaves out keep the orbit's own defaults.
  EXPECT_EQ(orbit->horizontalAxis.minValue, -180);
  // The scene sets three fields of this axis; the others must survive, so a group is filled in
  // field by field and not replaced as a whole.
  EXPECT_FALSE(orbit->verticalAxis.wrap);
  EXPECT_EQ(orbit->verticalAxis.maxValue, 1);
  EXPECT_EQ(orbit->verticalAxis.value, 0.25f);
  EXPECT_EQ(orbit->topRig.height, 5);
  EXPECT_EQ(orbit->bottomRig.radius, 3);

  EXPECT_EQ(focus->lookAt.Get(), &t.Object("Player").Node());
  EXPECT_EQ(focus->followSpace, FollowSpace::TargetHeading);
  ExpectNear(focus->lookAtOffset, {0, 1.5f, 0});

  EXPECT_FLOAT_EQ(shaker->attackTime, 0.05f);
  ExpectNear(shaker->defaultVelocity, {0, -2, 0});
  EXPECT_EQ(shaker->seed, 7);

  // Loading only fills in the fields; the brain chooses its camera when a frame runs. The orbit's
  // priority 12 beats the 0 of "Focus".
  t.Frames(1);
  EXPECT_EQ(brain->LiveCamera(), orbit);
}

TEST(CameraContent, EventListsReachTheOperations) {
  testing_support::TestEngine t;
  // Called the way an event list calls them: through the registered operation.
  t.Load(R"({ "scene": "Ops", "objects": [
      { "name": "Player" },
      { "name": "Main Camera", "tag": "MainCamera",
        "components": [ { "type": "Camera" }, { "type": "CameraBrain" } ] },
      { "name": "Shot", "components": [ { "type": "VirtualCamera", "fields": { "priority": 1 } } ] },
      { "name": "Shaker", "components": [ { "type": "ImpulseSource" } ] } ] })");
  const Registry& registry = *t.engine().GetRegistry();
  // A failed ASSERT inside the lambda leaves only the lambda, and the test carries on with the
  // next call.
  auto call = [&](Object& target, const char* type, const char* op, EventArg arg) {
    const TypeInfo* info = registry.Find(type);
    ASSERT_NE(info, nullptr) << type;
    const OperationInfo* operation = info->FindOperation(op);
    ASSERT_NE(operation, nullptr) << type << "." << op;
    // The operation's stored callable is handed back to its own invoker, which applies it to the
    // target with the argument.
    operation->invoke(target, arg, operation->fn.get());
  };
  auto* shot = t.Object("Shot").GetComponent<VirtualCamera>();
  auto* brain = t.Object("Main Camera").GetComponent<CameraBrain>();
  auto* shaker = t.Object("Shaker").GetComponent<ImpulseSource>();
  call(*shot, "VirtualCamera", "SetPriority", 20);
  // Objects are passed by id; the check on `follow` below shows that the id was resolved to the
  // player's node.
  call(*shot, "VirtualCamera", "SetFollow", t.Object("Player").Node().Id());
  call(*shot, "VirtualCamera", "SetFieldOfView", 22.0f);
  // 3 is Manual, which decides what the frame further down may do.
  call(*brain, "CameraBrain", "SetUpdateMethod", 3);
  call(*shaker, "ImpulseSource", "GenerateImpulse", {});
  EXPECT_EQ(shot->priority, 20);
  EXPECT_EQ(shot->follow.Get(), &t.Object("Player").Node());
  EXPECT_EQ(shot->fieldOfView, 22);
  EXPECT_EQ(brain->updateMethod, CameraUpdateMethod::Manual);
  EXPECT_EQ(shaker->ImpulsesSent(), 1);
  t.Frames(1);
  // In Manual mode a frame chooses no camera. ManualUpdate does so at once, and "Shot" is the one
  // virtual camera in the scene.
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  call(*brain, "CameraBrain", "ManualUpdate", {});
  EXPECT_EQ(brain->LiveCamera(), shot);
}

TEST(CameraContent, BadValuesStopTheLoad) {
  // In order: a curve key of three numbers, where two or four are accepted above; a style name
  // that doesn't exist; and an axis field that doesn't exist, which must be reported rather than
  // skipped.
  const char* cases[] = {
      R"({ "scene": "Bad", "objects": [ { "name": "C", "components": [ { "type": "CameraBrain",
           "fields": { "defaultBlend": { "customCurve": { "keys": [[0, 0, 1]] } } } } ] } ] })",
      R"({ "scene": "Bad", "objects": [ { "name": "C", "components": [ { "type": "CameraBrain",
           "fields": { "defaultBlend": { "style": "Smooth" } } } ] } ] })",
      R"({ "scene": "Bad", "objects": [ { "name": "C", "components": [ { "type": "OrbitCamera",
           "fields": { "horizontalAxis": { "speed": 3 } } } ] } ] })",
  };
  for (const char* json : cases) {
    // A new engine for each case, so an error in the log can't be left over from the case before.
    testing_support::TestEngine t;
    EXPECT_EQ(t.engine().Scenes().LoadNow(json, "bad scene"), nullptr) << json;
    EXPECT_FALSE(t.log().Texts(LogLevel::Error).empty());
  }
}

}  // namespace
