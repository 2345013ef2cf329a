// Saving what the window shows: the frame being drawn, read back as RGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads the current framebuffer (width x height pixels) top row first into
// `rgb` (3 bytes a pixel) and writes it as a PNG; false with `error` naming
// the file when it cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgb,
                    std::string& error);

}  // namespace platform
