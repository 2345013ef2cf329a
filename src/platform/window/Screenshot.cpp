/*
 * Reads the frame back from GL, flips it in place and has stb write it as a PNG. The caller's
 * buffer keeps the flipped image even when the write fails.
 */
#include "platform/window/Screenshot.h"

#include <stb_image_write.h>

#include <cstring>

#include "platform/window/GlFunctions.h"

namespace platform {

bool SaveScreenshot(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgb,
                    std::string& error) {
  if (width <= 0 || height <= 0) {
    error = path + ": the window has no pixels to save";
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  rgb.resize(row * static_cast<std::size_t>(height));
  // GL pads rows to 4 bytes by default: a width of 5 gives 15 bytes, padded to 16, which would
  // overrun the tightly sized buffer.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // GL's first row is the bottom one.
  std::vector<std::uint8_t> swap(row);
  // With an odd height the middle row stays put: 5 rows swap 0 with 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgb.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgb.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), static_cast<int>(row))) {
    error = path + ": cannot write the screenshot";
    return false;
  }
  return true;
}

}  // namespace platform
