// Small helpers for UI test scenes written as JSON.
#pragma once

#include <string>

namespace ui_test {

// A UiRect component placing an object at (x, y) with size (w, h) in its
// parent, measured from the parent's top-left corner.
inline std::string At(float x, float y, float w, float h) {
  return R"({ "type": "UiRect", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], )"
         R"("anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" +
         std::to_string(w) + ", " + std::to_string(h) + "] } }";
}

// A button whose click writes its own name into the text label "Log" at the
// scene root ("@/Log#Text").
inline std::string LoggingButton(const std::string& name) {
  return R"({ "type": "Button", "fields": { "onClick": [ { "target": "@/Log#Text", "call": "SetText", "arg": ")" + name +
         R"(" } ] } })";
}

}  // namespace ui_test
