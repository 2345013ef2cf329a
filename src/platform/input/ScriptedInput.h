// An input source driven by code or by a script of frames: what tests and
// headless runs use in place of a keyboard, a gamepad or touch controls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/InputSource.h"

namespace platform {

class Input;

class ScriptedInput final : public InputSource {
 public:
  explicit ScriptedInput(Input& input) : input_(input) {}

  // ---- Live state: stays as set until changed. -----------------------------
  void SetAxis(std::string_view name, float value);
  // Held from the next frame on, until Release.
  void Press(std::string_view name);
  // Up from the next frame on. A press not yet seen by any frame still shows
  // for one frame, so Press + Release between two frames is a tap.
  void Release(std::string_view name);
  // Held for the next frame only: down in that frame, up in the one after.
  void Tap(std::string_view name);
  // Every axis to 0, every button up.
  void Reset();

  // ---- Queued frames. -------------------------------------------------------
  // While frames are queued, each frame takes the next one, which describes
  // that frame whole: axes it does not name read 0, buttons it does not name
  // are up. When the queue runs out the live state applies again.
  struct Frame {
    std::vector<std::pair<std::string, float>> axes;
    std::vector<std::string> buttons;  // held during the frame
    int count = 1;                     // how many frames in a row look like this
  };
  void Queue(const Frame& frame);
  // A JSON script: [{"frames": 30, "axes": {"Vertical": 1}, "buttons": ["Run"]}, ...]
  // appended to the queue. False with `error` set (and nothing queued) when malformed.
  bool QueueScript(std::string_view json, std::string& error);
  // Frames still queued.
  std::int64_t QueuedFrames() const;
  void ClearQueue();

  void Poll(InputFeed& feed) override;

 private:
  // A queued step, with names already turned into indices.
  struct Step {
    std::size_t firstAxis, axisCount, firstButton, buttonCount;
    int frames;
  };
  Input& input_;
  std::array<float, kMaxInputAxes> axes_{};
  std::array<std::uint8_t, kMaxInputButtons> held_{};      // 1 pressed, 2 pressed and seen by a frame
  std::array<std::uint8_t, kMaxInputButtons> oneFrame_{};  // held for the next frame only
  std::vector<Step> steps_;
  std::vector<std::pair<int, float>> stepAxes_;
  std::vector<int> stepButtons_;
  std::size_t current_ = 0;  // next step to play
  int usedOfCurrent_ = 0;    // frames of it already played
};

}  // namespace platform
