// Command-line flags of the zumbrel executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  bool checkContent = false;
  std::string scene;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string contentDir;
  std::string screenshot;
  std::string saveInfo;
};

// Parses argv; false with `error` naming the flag on a bad command line.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* HelpText();

}  // namespace app
