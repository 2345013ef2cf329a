/*
 * Runs the game through a shell, collects what it prints, and loads the PNG it saved as packed
 * three-byte pixels. The colour measurements then work on that copy in memory, taking rectangles
 * as fractions of the picture so that they hold at any window size.
 */
#include "WindowRun.h"

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace window_test {

Picture::Rgb Picture::At(int x, int y) const {
  // The coordinates must lie inside the picture. With width 100, pixel (2, 1) starts at byte (1 *
  // 100 + 2) * 3 = 306.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Picture::Rgb Picture::Mean(float x0, float y0, float x1, float y1) const {
  long r = 0, g = 0, b = 0, n = 0;
  // Edges truncate to whole pixels and the far edge is excluded: at height 200, 0.25 to 0.5 covers
  // rows 50 to 99.
  for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
    for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
      const Rgb c = At(x, y);
      r += c.r, g += c.g, b += c.b, ++n;
    }
  if (n == 0) return {0, 0, 0};
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

float Picture::DifferentFrom(Rgb reference, float x0, float y0, float x1, float y1, int threshold) const {
  long differ = 0, n = 0;
  for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
    for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
      const Rgb c = At(x, y);
      // The sum ranges from 0 to 765, and a pixel exactly at the threshold does not count as
      // different.
      if (std::abs(c.r - reference.r) + std::abs(c.g - reference.g) + std::abs(c.b - reference.b) > threshold) ++differ;
      ++n;
    }
  return n ? static_cast<float>(differ) / static_cast<float>(n) : 0.0f;
}

bool HasDisplay() { return std::getenv("DISPLAY") != nullptr; }

GameRun Screenshot(const std::string& args, const std::string& dataDir) {
  GameRun run;
  const std::string png = dataDir + "/screenshot.png";
  // Without this, a run that saves nothing would return the picture of an earlier run in the same
  // folder.
  std::filesystem::remove(png);
  // The GL driver is unloaded at exit, so a sanitizer build would report its
  // one-time allocations from an unknown module, past any suppression.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" ZUMBREL_EXECUTABLE "' " + args + " --screenshot '" + png + "' --data-dir '" +
                              dataDir + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  // Output is drained to its end before pclose, since a child blocked on a full pipe would never
  // exit.
  std::size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  int w = 0, h = 0, channels = 0;
  // Asking for 3 channels drops any alpha, which keeps the stride that At relies on. If loading
  // fails, the picture stays empty with size 0.
  if (unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3)) {
    run.picture.width = w;
    run.picture.height = h;
    run.picture.rgb.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    stbi_image_free(data);
  }
  return run;
}

}  // namespace window_test
