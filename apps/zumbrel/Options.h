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
  bool skipCutscenes = false;  // --autoplay=skip: the scripted player also skips cutscenes
  bool checkContent = false;
  std::string scene;  // empty: DefaultScene
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string contentDir;
  std::string screenshot;
  std::string inputScript;  // --input FILE: scripted input frames
  bool touch = false;       // --touch: the mouse drives the on-screen touch controls
  bool overlay = false;     // --overlay: the debug overlay open from the start
  // --debug-draw LAYERS: debug-draw layers on from the start (colliders,
  // navigation, rays, gizmos; comma-separated).
  bool drawColliders = false, drawNavigation = false, drawRays = false, drawGizmos = false;
  // --resize FRAME:WxH (repeatable): the window takes that size at that frame.
  struct Resize {
    long long frame = 0;
    int width = 0, height = 0;
  };
  std::vector<Resize> resizes;
  std::string saveInfo;
};

// The longest headless run a command line may ask for.
inline constexpr long long kMaxFrames = 60'000'000;
inline constexpr double kMaxSeconds = 1'000'000;

// Parses argv; false with `error` naming the flag and the value on a bad
// command line. A flag's value is never empty.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// "Splash" when the content holds that scene, else "Game Play".
std::string DefaultScene(const std::string& contentDir);
// False, with the reason, unless `contentDir` is a folder. (A folder with no
// content files fails --check-content; a scene that is not there fails its load.)
bool CheckContentFolder(const std::string& contentDir, std::string& error);
const char* HelpText();

}  // namespace app
