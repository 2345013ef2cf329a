#include "Options.h"

#include <charconv>

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

const char* HelpText() {
  return "Usage: zumbrel [flags]\n"
         "\n"
         "  --headless          run without a window (fixed 1/60 s frames)\n"
         "  --scene NAME        scene to start (default \"Splash\")\n"
         "  --frames N          headless: stop after N frames\n"
         "  --seconds S         headless: stop after S seconds of frames\n"
         "  --autoplay          a scripted player presses the mission panels' buttons\n"
         "  --seed N            seed of the random generator (default: the clock)\n"
         "  --data-dir DIR      where preferences, the save file and the log live\n"
         "  --content DIR       the content folder (default: the repository's content/)\n"
         "  --screenshot FILE   window: save the first rendered frame as a PNG and quit\n"
         "  --check-content     validate every content file and exit (non-zero on errors)\n"
         "  --save-info FILE    print a save file as JSON (exit 1 when it cannot be decoded)\n"
         "  --help              this text\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& dest) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      dest = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--headless") out.headless = true;
    else if (a == "--autoplay") out.autoplay = true;
    else if (a == "--check-content") out.checkContent = true;
    else if (a == "--scene") {
      if (!value(out.scene)) return false;
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (a == "--content") {
      if (!value(out.contentDir)) return false;
    } else if (a == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (a == "--save-info") {
      if (!value(out.saveInfo)) return false;
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames takes a whole number of frames, not \"" + v + "\"";
        return false;
      }
      out.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, s) || s < 0) {
        error = "--seconds takes a number of seconds, not \"" + v + "\"";
        return false;
      }
      out.seconds = s;
    } else if (a == "--seed") {
      std::uint64_t s = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, s)) {
        error = "--seed takes a whole number, not \"" + v + "\"";
        return false;
      }
      out.seed = s;
    } else {
      error = "unknown flag " + a + " (see --help)";
      return false;
    }
  }
  return true;
}

}  // namespace app
