// A field of trigger volumes for the toolkit's benchmark and allocation test:
// 2 m trigger boxes in rows 4 m apart, cycling through a tagged volume
// (TriggerEvents; every other one with conditional lists attached), a carrier
// (MakeChildEvent) and a turning volume (LookAtTrigger with a looker), and
// kinematic bodies tagged "Player" shuttling along the rows through them.
// Every list calls one cheap operation on "Counter". Without the toolkit
// (`toolkit` false) the same boxes carry no component: the physics alone.
#pragma once

#include <string>

namespace testing_support {

inline std::string VolumeField(int volumes, int bodies, bool toolkit = true, const std::string& extraObjects = "") {
  constexpr int kPerRow = 20;
  const auto n = [](float v) { return std::to_string(v); };
  const std::string call = R"([ { "target": "@/Counter#DemoTicker", "call": "ResetTicks" } ])";
  std::string s = R"({ "scene": "Volume Field", "objects": [
    { "name": "Counter", "components": [ { "type": "DemoTicker" } ] },
    { "name": "Conditional", "components": [ { "type": "ConditionalTriggerEvents", "fields": { "OnTriggerEvent": )" +
                  call + " } } ] }";
  for (int i = 0; i < volumes; ++i) {
    const float x = 4.0f * static_cast<float>(i % kPerRow);
    const float z = 4.0f * static_cast<float>(i / kPerRow);
    const std::string name = "Volume " + std::to_string(i);
    std::string kind;
    switch (i % 3) {
      case 0:
        kind = R"({ "type": "TriggerEvents", "fields": { "OnTriggerEnterEvent": )" + call +
               R"(, "OnTriggerExitEvent": )" + call +
               (i % 2 == 0 ? R"(, "OnEnterConditionalEvents": "@/Conditional#ConditionalTriggerEvents",
                              "OnExitConditionalEvents": "@/Conditional#ConditionalTriggerEvents")"
                           : "") +
               " } }";
        break;
      case 1:
        kind = R"({ "type": "MakeChildEvent", "fields": { "OnTriggerEnterEvent": )" + call +
               R"(, "OnTriggerExitEvent": )" + call + " } }";
        break;
      default:
        kind = R"({ "type": "LookAtTrigger", "fields": { "Looker": [ "@/)" + name + R"(/Sign" ],
                   "OnTriggerEnterEvent": )" + call + R"(, "OnTriggerExitEvent": )" + call + " } }";
    }
    s += R"(, { "name": ")" + name + R"(", "position": [)" + n(x) + ", 0, " + n(z) + R"(], "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } })" + (toolkit ? ", " + kind : "") + R"( ],
        "children": [ { "name": "Sign", "position": [0, 2, 0] } ] })";
  }
  const int rows = (volumes + kPerRow - 1) / kPerRow;
  for (int b = 0; b < bodies; ++b) {
    const float z = 4.0f * static_cast<float>(b % (rows > 0 ? rows : 1));
    s += R"(, { "name": "Body )" + std::to_string(b) + R"(", "tag": "Player", "position": [-4, 0, )" + n(z) + R"(],
        "components": [ { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
                        { "type": "BoxCollider", "fields": { "size": [0.5, 0.5, 0.5] } },
                        { "type": "DemoShuttle", "fields": { "From": [-4, 0, )" + n(z) + R"(], "To": [)" +
         n(4.0f * kPerRow) + ", 0, " + n(z) + R"(], "Speed": )" + n(3.0f + 0.5f * static_cast<float>(b % 5)) +
         R"(, "Phase": )" + n(static_cast<float>(b) / static_cast<float>(bodies)) + " } } ] }";
  }
  return s + extraObjects + " ] }";
}

}  // namespace testing_support
