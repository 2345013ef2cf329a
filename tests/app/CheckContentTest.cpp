// `zumbrel --check-content`: the shipped content passes, and each hostile
// file fails the check with exit code 1 and its one message, never a crash.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/HostileContent.h"
#include "support/Testing.h"

using namespace testing_support;

namespace {

// Runs the built executable in a child process over a content folder and judges it by what a
// caller of the command line sees: the exit code, the standard output and the standard error.
// CheckContent does the run and hands back an Outcome; the tests prepare a folder, run the check
// on it and compare the texts. Much of the error text is compared word for word, so a new wording
// in the checker has to be carried over here.
struct Outcome {
  // Stays -1 until a run fills it in. An exit code lies between 0 and 255, so -1 can't be mistaken
  // for a result.
  int exitCode = -1;
  std::string out, err;
};

// Binary mode keeps the bytes as they were written, since the tests compare whole messages with
// their line ends. A file that can't be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The captured output goes to a folder of its own, apart from contentDir, so the two files are
// never among the content being checked.
Outcome CheckContent(const std::string& contentDir) {
  TempDir output;
  const std::string out = output.Path() + "/out", err = output.Path() + "/err";
  // The single quotes keep a path with spaces one word for the shell. The two streams go to
  // separate files, so a test can tell error lines from the summary.
  const std::string command = std::string("'") + ZUMBREL_EXE + "' --check-content --content '" + contentDir + "' >'" +
                              out + "' 2>'" + err + "'";
  // The result is a wait status, not an exit code, and has to be decoded below: an exit with 1
  // gives 1, an end by signal 11 gives 128 + 11 = 139, as a shell would report it.
  const int status = std::system(command.c_str());
  Outcome run;
  // A crash shows as a signal here (or, under a sanitizer, as its own exit code and report).
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

// The number of files in the summary is left open, so new content doesn't break the test. Warnings
// go to the error stream too, so the empty text rules them out as well.
TEST(CheckContent, TheShippedContentPasses) {
  const Outcome run = CheckContent(ZUMBREL_CONTENT_DIR);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find(" content files checked, 0 with errors"), std::string::npos) << run.out;
}

TEST(CheckContent, EachHostileFileFailsTheCheckWithItsMessage) {
  for (const HostileFile& f : HostileContentFiles()) {
    SCOPED_TRACE(f.label);
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/scenes");  // the check wants one, if empty
    const std::string path = WriteContentFile(dir.Path(), f);
    const Outcome run = CheckContent(dir.Path());
    // Failure output is cut at 2000 characters, so a very long message doesn't flood the test log.
    EXPECT_EQ(run.exitCode, 1) << run.err.substr(0, 2000);
    const std::string expected = ExpectedMessage(f, path);
    // Compares as much of the error text as the expected message is long; the newline count below
    // rules out a second line after it.
    EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err.substr(0, 2000);
    // One error line: the file, nothing else.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err.substr(0, 2000);
    EXPECT_NE(run.out.find("1 content files checked, 1 with errors"), std::string::npos) << run.out;
  }
}

// Twins are allowed, so the exit code is 0. The warning's pointer leads to the second one, index
// 1, and its text back to the first, index 0.
TEST(CheckContent, SiblingsOfOneNamePassWithAWarning) {
  TempDir dir;
  const std::string path = WriteContentFile(
      dir.Path(), {"", ContentKind::Scene, "Twins", R"({ "scene": "Twins", "objects": [ { "name": "A" }, { "name": "A" } ] })", ""});
  const Outcome run = CheckContent(dir.Path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "warning: " + path +
                         ": /objects/1/name: \"A\" is also the name of /objects/0; a reference to either would be refused\n");
}

// Makes the parent folders first, because opening a stream doesn't. The unnamed stream closes at
// the end of its statement, so the text is written out before the check is started.
void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The track type is misspelt on purpose. The whole error text must be one line with the file, the
// JSON pointer to the value and the suggested types.
TEST(CheckContent, TimelinesAreCheckedWithNamedErrors) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/scenes");
  const std::string path = dir.Path() + "/timelines/Intro.json";
  Write(path, R"({ "duration": 2, "tracks": [ { "name": "Door", "type": "activaton" } ] })");
  const Outcome run = CheckContent(dir.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, path + ": /tracks/0/type: unknown track type \"activaton\"; nearest: activation, animation, audio\n");
  EXPECT_NE(run.out.find("1 content files checked, 1 with errors"), std::string::npos) << run.out;
}

// Each file is well formed alone; the mismatch lies between them, "Dor" in the scene against
// "Door" in the timeline. The check has to look into the timeline to find it.
TEST(CheckContent, ADirectorBindingATrackItsTimelineLacksIsNamed) {
  TempDir dir;
  Write(dir.Path() + "/timelines/Intro.json",
        R"({ "duration": 2, "tracks": [ { "name": "Door", "type": "activation", "clips": [] } ] })");
  const std::string scene = dir.Path() + "/scenes/Stage.json";
  Write(scene, R"({ "scene": "Stage", "objects": [ { "name": "Gate" }, { "name": "Cutscene", "components": [
      { "type": "Director", "fields": { "timeline": "Intro", "bindings": [ { "track": "Dor", "object": "@/Gate" } ] } } ] } ] })");
  const Outcome run = CheckContent(dir.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(scene + ": Cutscene: Director.bindings/0/track: timeline \"Intro\" has no track \"Dor\"; nearest: Door"),
            std::string::npos)
      << run.err;
}

// Three bad names in one scene show that the check goes on after the first. The name with ../ is
// refused like a missing one, and the HudMarker's icon shows that Image is not the one component
// looked at.
TEST(CheckContent, ASpriteThatIsNotThereIsNamedWithTheSpritesThatAre) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/sprites");
  // A real shipped image, so that "button" resolves and is the one name listed as present.
  std::filesystem::copy_file(std::string(ZUMBREL_CONTENT_DIR) + "/sprites/button.png", dir.Path() + "/sprites/button.png",
                             std::filesystem::copy_options::none);
  const std::string scene = dir.Path() + "/scenes/Hud.json";
  Write(scene, R"({ "scene": "Hud", "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Ok", "components": [ { "type": "Image", "fields": { "sprite": "button" } } ] },
      { "name": "Lock", "components": [ { "type": "Image", "fields": { "sprite": "padlok" } } ] },
      { "name": "Escape", "components": [ { "type": "Image", "fields": { "sprite": "../scenes/Hud" } } ] } ] },
    { "name": "Goal", "components": [ { "type": "HudMarker", "fields": { "icon": "flag" } } ] } ] })");
  const Outcome run = CheckContent(dir.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(scene + ": Canvas/Lock: sprite: no sprite \"padlok\" (sprites/padlok.png); sprites: button"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Canvas/Escape: sprite: no sprite \"../scenes/Hud\""), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Goal: icon: no sprite \"flag\""), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Canvas/Ok"), std::string::npos) << run.err;
}

}  // namespace
