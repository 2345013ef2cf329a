// A sound held in memory: interleaved float samples in [-1, 1] at the rate
// and channel count of the file it came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
  std::string name;
  int channels = 0;
  int rate = 0;              // sample frames per second
  std::int64_t samples = 0;  // sample frames, one value per channel each
  float duration = 0;        // seconds: samples / rate
  std::vector<float> data;   // samples * channels values, interleaved

  float Sample(std::int64_t frame, int channel) const {
    return data[static_cast<std::size_t>(frame * channels + channel)];
  }
};

}  // namespace platform
