/*
 * Builds one JSON scene as text from fixed pieces with three places for the caller's own JSON.
 * Objects are wired by path: "@/HUD/Loading/Bar#Slider" is the Slider on Bar, under Loading, under
 * HUD, so names and nesting must agree with the fields that refer to them. The arguments are not
 * checked, and a malformed one gives a malformed scene.
 */
#include "support/GamePlayFixture.h"

namespace testing_support {

// The arguments go in verbatim, each in its own form. activityEntries is a whole JSON value, since
// it follows the "Activity" key; "[]" means none. missions and extraManagers extend lists that
// already have entries, so each is empty or starts with a comma: `, { "name": "M1" }` as missions
// adds one root object after HUD. extraManagers adds components to Managers, after the
// ActivityManager.
std::string GamePlayScene(const std::string& missions, const std::string& activityEntries,
                          const std::string& extraManagers) {
  // The scene starts on foot: Player Cam and Player Controls are active, Car Cam and Car Controls
  // are not. Some GameManager keys differ only in case and mean different things: "Player" is the
  // Animator and "player" the object, and "txt" and "Txt" name two texts. The player has an
  // Animator of its own besides the one on Model, and m_Character points at Model's. The Pause
  // tween ignores the time scale, so it can play while scaled time stands still.
  return R"({ "scene": "Game Play", "objects": [
  { "name": "Managers", "components": [
      { "type": "GameManager", "fields": {
          "Player": "@/Player#Animator", "player": "@/Player", "PlayerCar": "@/Car", "PlayerVan": "@/Van",
          "Player_Controls": "@/HUD/Player Controls", "PlayerCar_Controls": "@/HUD/Car Controls",
          "PlayerCam": "@/Player Cam", "CarCam": "@/Car Cam", "Mission_Panel": "@/HUD/Mission Panel",
          "Info": "@/HUD/Info#Button", "txt": "@/HUD/Mission Panel/Brief#Text", "Txt": "@/HUD/Mission Panel/Brief 2#Text" } },
      { "type": "UIManager", "fields": {
          "AllowBtn": "@/HUD/Allow#Button", "StopBtn": "@/HUD/Stop#Button", "ActionButton": "@/HUD/Action#Button",
          "ControlsGroup": "@/HUD/Player Controls#CanvasGroup", "HUDIndicatorGroup": "@/HUD/Markers#CanvasGroup",
          "MissionRewardTxt": "@/HUD/Complete/Reward#RichText", "MissionCompletePanel": "@/HUD/Complete",
          "MissionFailedPanel": "@/HUD/Failed", "Loading": "@/HUD/Loading",
          "LoadingSlider": "@/HUD/Loading/Bar#Slider", "LoadingText": "@/HUD/Loading/Percent#RichText",
          "Pausepanel": "@/HUD/Pause" } },
      { "type": "ManagerRefrences" },
      { "type": "ActivityManager", "fields": { "Activity": )" +
         activityEntries + R"( } })" + extraManagers + R"( ] },
  { "name": "Player", "tag": "Player", "components": [
      { "type": "Animator" }, { "type": "CharacterController", "fields": { "m_Character": "@/Player/Model#Animator" } },
      { "type": "ControllerInputManager" },
      { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
      { "type": "TimelineHandler", "fields": { "m_Character": "@/Player/Model#Animator" } } ],
    "children": [ { "name": "Model", "components": [ { "type": "Animator" } ] } ] },
  { "name": "Car" }, { "name": "Van", "active": false },
  { "name": "Player Cam", "children": [ { "name": "Lens", "components": [ { "type": "Camera" } ] } ] },
  { "name": "Car Cam", "active": false, "children": [ { "name": "Lens", "components": [ { "type": "Camera" } ] } ] },
  { "name": "HUD", "components": [ { "type": "HudMarkerSystem", "fields": {
      "playerCamera": "@/Player Cam/Lens#Camera", "playerNode": "@/Player" } } ], "children": [
      { "name": "Player Controls", "components": [ { "type": "CanvasGroup" } ] },
      { "name": "Car Controls", "active": false, "components": [ { "type": "CanvasGroup" } ] },
      { "name": "Markers", "components": [ { "type": "CanvasGroup", "fields": { "alpha": 0.5 } } ] },
      { "name": "Mission Panel", "components": [ { "type": "TweenAnimation", "fields": { "tweens": [
          { "id": "Positive", "kind": "Scale", "from": [0, 0, 0, 0], "to": [1, 1, 1, 0], "duration": 0.5, "autoplay": false },
          { "id": "Negative", "kind": "Scale", "from": [1, 1, 1, 0], "to": [0, 0, 0, 0], "duration": 0.5, "autoplay": false } ] } } ],
        "children": [
          { "name": "Brief", "components": [ { "type": "Text" } ] },
          { "name": "Brief 2", "components": [ { "type": "Text" } ] } ] },
      { "name": "Info", "components": [ { "type": "Button" } ] },
      { "name": "Allow", "active": false, "components": [ { "type": "Button" } ] },
      { "name": "Stop", "active": false, "components": [ { "type": "Button" } ] },
      { "name": "Action", "components": [ { "type": "Image" }, { "type": "Button" } ] },
      { "name": "Complete", "active": false, "children": [ { "name": "Reward", "components": [ { "type": "RichText" } ] } ] },
      { "name": "Failed", "active": false },
      { "name": "Pause", "active": false, "components": [ { "type": "TweenAnimation", "fields": { "tweens": [
          { "id": "p", "kind": "Scale", "from": [0.8, 0.8, 1, 0], "to": [1, 1, 1, 0], "duration": 0.25,
            "ignoreTimeScale": true, "autoplay": false } ] } } ] },
      { "name": "Loading", "active": false, "children": [
          { "name": "Bar", "components": [ { "type": "Slider" } ] },
          { "name": "Percent", "components": [ { "type": "RichText" } ] } ] } ] })" +
         missions + R"( ] })";
}

}  // namespace testing_support
