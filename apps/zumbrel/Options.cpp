/*
 * Turns command-line arguments into an Options value, and checks the content folder and picks its
 * starting scene. ParseOptions reads the arguments from left to right and stops at the first bad
 * one, leaving a message in the error text. Numeric values go through ParseNumber first and then,
 * where a limit applies, a range check. The two folder functions ask the disk through the calls
 * that report errors in a code.
 */
#include "Options.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace app {

namespace {
// The whole text must be the number. from_chars stops at the first character it cannot use, so
// "30x" leaves ptr short of end and fails; so do an empty text, a leading space or plus sign, and
// a value too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

// Flags and defaults are written out by hand here, so a change in ParseOptions or DefaultScene
// needs the same change in this text.
const char* HelpText() {
  return "Usage: zumbrel [flags]\n"
         "\n"
         "  --headless          run without a window (fixed 1/60 s frames)\n"
         "  --scene NAME        scene to start (default \"Splash\", or \"Game Play\" while the\n"
         "                      content has no Splash scene)\n"
         "  --frames N          stop after N frames (with --screenshot: the frame saved, default 30)\n"
         "  --seconds S         headless: stop after S seconds of frames\n"
         "  --autoplay          a scripted player presses play and the highest unlocked level, plays\n"
         "                      the missions through the game's controls and presses the panels' buttons;\n"
         "                      it watches cutscenes to their end\n"
         "  --autoplay=skip     the same, and it presses a cutscene's skip button once it is shown\n"
         "  --seed N            seed of the random generator (default: the clock)\n"
         "  --data-dir DIR      where preferences, the save file and the log live\n"
         "  --content DIR       the content folder (default: the repository's content/)\n"
         "  --screenshot FILE   window: run --frames frames of 1/60 s, save the last drawn as a PNG and quit\n"
         "  --input FILE        feed scripted input from a JSON file of frames (window or headless)\n"
         "  --touch             window: the mouse drives the on-screen touch controls\n"
         "  --resize F:WxH      window: resize to W x H points at frame F (repeatable)\n"
         "  --overlay           window: open the debug overlay (F3) from the start\n"
         "  --debug-draw L,...  window: debug drawing on from the start: colliders, navigation, rays, gizmos\n"
         "  --check-content     validate every content file and exit (non-zero on errors)\n"
         "  --save-info FILE    print a save file as JSON (exit 1 when it cannot be decoded)\n"
         "  --help              this text\n"
         "\n"
         "Exit status: 0 done, 1 a failure (content errors, a scene that does not load),\n"
         "2 a bad command line, 3 the data folder is in use by another running game.\n";
}

// Element 0 is parsed as a flag too, so args must not hold the program name. Fields are written as
// the flags are read: after a false return, out may hold the flags that came before the bad one. A
// repeated value flag keeps its last value, except that --resize appends and --debug-draw adds
// layers.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& dest) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moves i onto the value, so the loop's own step goes past it. The reference a stays on the
      // flag, which the message below names. A value may begin with dashes: "--scene --touch" asks
      // for a scene called "--touch".
      dest = args[++i];
      if (dest.empty()) {
        error = a + " needs a value, not an empty text";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--headless") out.headless = true;
    else if (a == "--autoplay") out.autoplay = true;
    else if (a.rfind("--autoplay=", 0) == 0) {
      // 11 is the length of "--autoplay=". With nothing after the equals sign, how is empty and is
      // refused.
      const std::string how = a.substr(11);
      if (how != "skip") {
        error = "--autoplay takes no value or =skip (skip cutscenes too), not \"" + how + "\"";
        return false;
      }
      out.autoplay = out.skipCutscenes = true;
    }
    else if (a == "--check-content") out.checkContent = true;
    else if (a == "--touch") out.touch = true;
    else if (a == "--overlay") out.overlay = true;
    else if (a == "--debug-draw") {
      if (!value(v)) return false;
      std::size_t at = 0;
      // For "rays,gizmos" the first comma is at 4, giving "rays"; then at is 5, no comma is found,
      // min turns that into the size 11, and "gizmos" follows. at becomes 12 and the loop ends.
      // The <= matters for "rays,": it gives one more round with an empty layer, which is refused.
      while (at <= v.size()) {
        const std::size_t comma = std::min(v.find(',', at), v.size());
        const std::string layer = v.substr(at, comma - at);
        if (layer == "colliders") out.drawColliders = true;
        else if (layer == "navigation") out.drawNavigation = true;
        else if (layer == "rays") out.drawRays = true;
        else if (layer == "gizmos") out.drawGizmos = true;
        else {
          error = "--debug-draw takes colliders, navigation, rays or gizmos (comma-separated), not \"" + layer + "\"";
          return false;
        }
        at = comma + 1;
      }
    } else if (a == "--input") {
      if (!value(out.inputScript)) return false;
    } else if (a == "--resize") {
      if (!value(v)) return false;
      Options::Resize r;
      char x = 0, colon = 0;
      int used = 0;
      // "10:640x480" fills 10, ':', 640, 'x' and 480, which makes the 5 conversions; %n is not
      // counted and stores the 10 characters read. Comparing that with the size refuses trailing
      // text, as in "10:640x480p".
      if (std::sscanf(v.c_str(), "%lld%c%d%c%d%n", &r.frame, &colon, &r.width, &x, &r.height, &used) != 5 ||
          colon != ':' || (x != 'x' && x != 'X') || used != static_cast<int>(v.size()) || r.frame < 1 || r.width < 1 ||
          r.height < 1) {
        error = "--resize takes FRAME:WIDTHxHEIGHT, such as 10:1x1, not \"" + v + "\"";
        return false;
      }
      out.resizes.push_back(r);
    } else if (a == "--scene") {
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
      // ParseNumber comes first, so n is compared with the limits only when it was really read.
      if (!ParseNumber(v, n) || n < 0 || n > kMaxFrames) {
        error = "--frames takes a whole number of frames from 0 to " + std::to_string(kMaxFrames) + ", not \"" + v +
                "\"";
        return false;
      }
      out.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return false;
      // from_chars also accepts "inf" and "nan". A NaN makes both range comparisons false and
      // would pass them, so isfinite has to turn it away.
      if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds) {
        error = "--seconds takes a number of seconds from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                ", not \"" + v + "\"";
        return false;
      }
      out.seconds = s;
    } else if (a == "--seed") {
      std::uint64_t s = 0;
      if (!value(v)) return false;
      // No range check is needed: a minus sign or a number beyond 64 bits already fails in
      // ParseNumber.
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

std::string DefaultScene(const std::string& contentDir) {
  std::error_code ec;
  // An error while looking the file up lands in ec and reads as no such file, so the answer is
  // then "Game Play".
  return std::filesystem::is_regular_file(std::filesystem::path(contentDir) / "scenes" / "Splash.json", ec)
             ? "Splash"
             : "Game Play";
}

bool CheckContentFolder(const std::string& contentDir, std::string& error) {
  std::error_code ec;
  // One lookup answers both tests below. It follows symbolic links, so a link to a folder passes.
  const auto status = std::filesystem::status(contentDir, ec);
  if (!std::filesystem::exists(status)) {
    error = "the content folder " + contentDir + " does not exist (see --content)";
    return false;
  }
  if (!std::filesystem::is_directory(status)) {
    error = "the content folder " + contentDir + " is not a folder (see --content)";
    return false;
  }
  return true;
}

}  // namespace app
