/*
 * Makes the JSON text of a dialogue scene by handing two fragments to GamePlayScene: further scene
 * objects, and further components for its Managers object. The fragments refer to each other by
 * path: the managers name the camera rig and the dialogue box, and the box's button names the
 * DialogueManager. An object renamed in one fragment must therefore be renamed in the "@/" paths
 * of both. Nothing is parsed here, so a slip in the text shows only when a scene reader loads it.
 */
#include "support/DialogueStage.h"

#include "support/GamePlayFixture.h"

namespace testing_support {

namespace {
// Starts with a comma because it follows the last object of the base scene's list. The Log timer
// is there as a target for Say: its Interval of 100000 seconds, over 27 hours, keeps its own ticks
// out of a test. The box's tweens have autoplay off, so they wait to be played by id. Empty Talk
// has an empty sentence list, while Kept Talk and Player Talk leave the list out altogether, which
// is a different input. Answer Talk ends with two events, so a test can tell whether the whole
// list ran and in which order.
const char* kObjects = R"(,
  { "name": "Brain", "components": [ { "type": "Camera" }, { "type": "CameraBrain" } ] },
  { "name": "Orbit", "components": [ { "type": "OrbitCamera", "fields": { "follow": "@/Player" } } ] },
  { "name": "Shaker", "components": [ { "type": "ImpulseSource" } ] },
  { "name": "Guard", "position": [2, 0, 3], "rotation": [0, 180, 0], "components": [
      { "type": "Animator", "fields": { "controller": "humanoid" } },
      { "type": "HumanoidBehavior", "fields": { "CharacterName": "Guard", "DefaultAction": "@/Actions/Guard Idles#ActionTrigger" } } ] },
  { "name": "Baker", "position": [-2, 0, 3], "rotation": [0, 180, 0], "components": [
      { "type": "Animator", "fields": { "controller": "humanoid" } },
      { "type": "HumanoidBehavior", "fields": { "CharacterName": "Baker" } } ] },
  { "name": "Guard Cam", "position": [1, 1.6, 1], "components": [ { "type": "VirtualCamera", "fields": {
      "priority": 0, "lookAt": "@/Guard", "lookAtOffset": [0, 1.6, 0], "followOffset": [0, 0, 0] } } ] },
  { "name": "Baker Cam", "position": [-1, 1.6, 1], "components": [ { "type": "VirtualCamera", "fields": {
      "priority": 0, "lookAt": "@/Baker", "lookAtOffset": [0, 1.6, 0], "followOffset": [0, 0, 0] } } ] },
  { "name": "Log", "components": [ { "type": "DemoTimer", "fields": { "Interval": 100000 } } ] },
  { "name": "Actions", "children": [
      { "name": "Guard Idles", "components": [ { "type": "ActionTrigger", "fields": {
          "Behavior": "@/Guard#HumanoidBehavior", "ActionToPerform": "Idle Action" } } ] },
      { "name": "Guard Waves", "components": [ { "type": "ActionTrigger", "fields": {
          "Behavior": "@/Guard#HumanoidBehavior", "ActionToPerform": "Wave" } } ] } ] },
  { "name": "Dialogue Box", "components": [
      { "type": "Canvas", "fields": { "sortOrder": 5 } },
      { "type": "UiRect", "fields": { "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -130], "size": [900, 200] } },
      { "type": "Image", "fields": { "color": [0.05, 0.05, 0.1, 0.85] } },
      { "type": "TweenAnimation", "fields": { "tweens": [
          { "id": "IsOpen", "kind": "Scale", "from": [0, 0, 0, 0], "to": [1, 1, 1, 0], "duration": 0.25, "autoplay": false },
          { "id": "IsClose", "kind": "Scale", "from": [1, 1, 1, 0], "to": [0, 0, 0, 0], "duration": 0.25, "autoplay": false } ] } } ],
    "children": [
      { "name": "Name", "components": [ { "type": "RichText", "fields": { "fontSize": 26 } } ] },
      { "name": "Text", "components": [ { "type": "RichText", "fields": { "fontSize": 22 } } ] },
      { "name": "Next", "components": [
          { "type": "UiRect", "fields": { "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-70, -35], "size": [120, 50] } },
          { "type": "Image" },
          { "type": "Button", "fields": { "onClick": [ { "target": "@/Managers#DialogueManager", "call": "DisplayNextSentence" } ] } },
          { "type": "ButtonShortcut", "fields": { "button": "Action" } } ] } ] },
  { "name": "Talks", "children": [
      { "name": "Guard Talk", "components": [ { "type": "DialogueTrigger", "fields": { "dialogues": {
          "Human": "@/Guard#HumanoidBehavior", "Focus": "@/Guard Cam#VirtualCamera", "FiledOfview": 30,
          "BlendModeStart": { "style": "Linear", "duration": 0.5 }, "BlendModeEnd": { "style": "EaseIn", "duration": 1 },
          "dialogue": [
            { "sentences": "Morning! The bakery opens at 8.", "Actions": "@/Actions/Guard Waves#ActionTrigger",
              "TriggerEvents": [ { "target": "@/Log#DemoTimer", "call": "Say", "arg": "guard line 1" } ] },
            { "sentences": "Come round the back, I have bread.",
              "TriggerEvents": [ { "target": "@/Log#DemoTimer", "call": "Say", "arg": "guard line 2" } ] } ],
          "DialogueEndEvent": [ { "target": "@/Log#DemoTimer", "call": "Say", "arg": "guard talk ended" } ] } } } ] },
      { "name": "Baker Talk", "components": [ { "type": "DialogueTrigger", "fields": { "dialogues": {
          "Human": "@/Baker#HumanoidBehavior", "Focus": "@/Baker Cam#VirtualCamera", "AtEndDefaultState": false,
          "dialogue": [ { "sentences": "I saved you a loaf." } ],
          "DialogueEndEvent": [ { "target": "@/Log#DemoTimer", "call": "Say", "arg": "baker talk ended" } ] } } } ] },
      { "name": "Empty Talk", "components": [ { "type": "DialogueTrigger", "fields": { "dialogues": {
          "Human": "@/Guard#HumanoidBehavior", "Focus": "@/Guard Cam#VirtualCamera", "dialogue": [],
          "DialogueEndEvent": [ { "target": "@/Log#DemoTimer", "call": "Say", "arg": "empty talk ended" } ] } } } ] },
      { "name": "Chain Talk", "components": [ { "type": "DialogueTrigger", "fields": { "dialogues": {
          "Human": "@/Guard#HumanoidBehavior", "Focus": "@/Guard Cam#VirtualCamera",
          "dialogue": [ { "sentences": "Ask the baker." } ],
          "DialogueEndEvent": [ { "target": "@/Talks/Answer Talk#DialogueTrigger", "call": "TriggerDialogue" } ] } } } ] },
      { "name": "Answer Talk", "components": [ { "type": "DialogueTrigger", "fields": { "dialogues": {
          "Human": "@/Baker#HumanoidBehavior", "Focus": "@/Baker Cam#VirtualCamera",
          "dialogue": [ { "sentences": "Ask me what?" } ],
          "DialogueEndEvent": [ { "target": "@/Log#DemoTimer", "call": "Say", "arg": "answer talk ending" },
                                { "target": "@/Log#DemoTimer", "call": "Say", "arg": "answer talk ended" } ] } } } ] },
      { "name": "No Focus Talk", "components": [ { "type": "DialogueTrigger", "fields": { "dialogues": {
          "Human": "@/Baker#HumanoidBehavior", "dialogue": [ { "sentences": "Nobody sees me." } ] } } } ] },
      { "name": "Kept Talk", "components": [ { "type": "DialogueTrigger", "fields": { "isPlayer": true, "dialogues": {
          "Human": "@/Guard#HumanoidBehavior", "Focus": "@/Guard Cam#VirtualCamera" } } } ] },
      { "name": "Player Talk", "components": [ { "type": "DialogueTrigger", "fields": { "isPlayer": true, "dialogues": {
          "Focus": "@/Baker Cam#VirtualCamera" } } } ] } ] })";

// These are components, not objects: they join the component list of Managers after the
// ActivityManager, hence the leading comma. The Next button calls DisplayNextSentence on
// "@/Managers#DialogueManager", so the DialogueManager has to stay on that object. DialogueBox
// names the TweenAnimation that holds the IsOpen and IsClose tweens, while nameText and
// dialogueText name the RichText components on the box's children.
const char* kManagers = R"(,
  { "type": "CameraManager", "fields": { "CameraBrain": "@/Brain#CameraBrain", "MainCamera": "@/Orbit#OrbitCamera",
      "DefaultCameraShaker": "@/Shaker#ImpulseSource" } },
  { "type": "DialogueManager", "fields": { "nameText": "@/Dialogue Box/Name#RichText",
      "dialogueText": "@/Dialogue Box/Text#RichText", "DialogueBox": "@/Dialogue Box#TweenAnimation" } })";
}  // namespace

// The middle argument is the ActivityManager's Activity list; it is empty here and written out
// only to reach the third parameter. kObjects lands after the HUD object and kManagers inside
// Managers. Both are pointers to string literals, set before any code runs, so the scene can be
// built even from another file's static initialiser.
std::string DialogueStageScene() { return GamePlayScene(kObjects, "[]", kManagers); }

}  // namespace testing_support
