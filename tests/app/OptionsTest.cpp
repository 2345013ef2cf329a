// The command line: every bad value is refused with a message naming the
// flag and the value, and the defaults resolve to something that exists.
#include "Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/Testing.h"

namespace {

using testing_support::TempDir;

// Checks how arguments become app::Options and how the default scene and the content folder are
// chosen, calling the app functions directly instead of starting the program. ParseOptions and
// CheckContentFolder return false and fill an error text on bad input, and the tests compare that
// text word for word. DefaultScene answers from what it finds in a content folder, so its test
// changes the folder between calls.
TEST(CommandLine, BadValuesAreRefusedNamingTheFlagAndTheValue) {
  struct Case {
    // Starts with the first flag, not with a program name. It needs at least one entry, because
    // the failure text reads the first and the last.
    std::vector<std::string> args;
    std::string error;
  };
  const std::string seconds = "--seconds takes a number of seconds from 0 to 1000000, not ";
  // The numbers sit just past their limits or are no plain numbers: 1000000.5 is half a second too
  // long and 60000001 one frame too many. The value nan is neither below 0 nor above the limit, so
  // two range comparisons alone would let it through. The frame count of twenty nines doesn't fit
  // 64 bits and must be refused, not wrapped. In a comma list the message quotes just the bad
  // part, so "rays," is refused for the empty part after its comma. A flag at the end without a
  // value and a flag with an empty one get different messages.
  const std::vector<Case> cases = {
      {{"--seconds", "nan"}, seconds + "\"nan\""},
      {{"--seconds", "inf"}, seconds + "\"inf\""},
      {{"--seconds", "-inf"}, seconds + "\"-inf\""},
      {{"--seconds", "1e20"}, seconds + "\"1e20\""},
      {{"--seconds", "1000000.5"}, seconds + "\"1000000.5\""},
      {{"--seconds", "-1"}, seconds + "\"-1\""},
      {{"--seconds", "10s"}, seconds + "\"10s\""},
      {{"--frames", "60000001"}, "--frames takes a whole number of frames from 0 to 60000000, not \"60000001\""},
      {{"--frames", "99999999999999999999"},
       "--frames takes a whole number of frames from 0 to 60000000, not \"99999999999999999999\""},
      {{"--frames", "1.5"}, "--frames takes a whole number of frames from 0 to 60000000, not \"1.5\""},
      {{"--seed", "-3"}, "--seed takes a whole number, not \"-3\""},
      {{"--scene", ""}, "--scene needs a value, not an empty text"},
      {{"--data-dir", ""}, "--data-dir needs a value, not an empty text"},
      {{"--content", ""}, "--content needs a value, not an empty text"},
      {{"--save-info", ""}, "--save-info needs a value, not an empty text"},
      {{"--headless", "--scene"}, "--scene needs a value"},
      {{"--sceen", "Game Play"}, "unknown flag --sceen (see --help)"},
      {{"--debug-draw", "colliders,navmesh"},
       "--debug-draw takes colliders, navigation, rays or gizmos (comma-separated), not \"navmesh\""},
      {{"--autoplay=watch"}, "--autoplay takes no value or =skip (skip cutscenes too), not \"watch\""},
      {{"--autoplay="}, "--autoplay takes no value or =skip (skip cutscenes too), not \"\""},
      {{"--autoplay=Skip"}, "--autoplay takes no value or =skip (skip cutscenes too), not \"Skip\""},
      {{"--debug-draw", "rays,"}, "--debug-draw takes colliders, navigation, rays or gizmos (comma-separated), not \"\""},
  };
  for (const auto& c : cases) {
    // New in each pass, so that nothing left from one case can satisfy the next.
    app::Options options;
    std::string error;
    EXPECT_FALSE(app::ParseOptions(c.args, options, error)) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(error, c.error);
  }
}

TEST(CommandLine, GoodValuesAreTakenAsGiven) {
  app::Options options;
  std::string error;
  // Several values are the extremes still accepted: 1e6 seconds, 0 frames and the seed 2^64 - 1,
  // which neither a signed 64-bit integer nor a double could hold exactly.
  ASSERT_TRUE(app::ParseOptions({"--headless", "--scene", "Game Play", "--seconds", "1e6", "--frames", "0", "--seed",
                                 "18446744073709551615", "--data-dir", "/tmp/z", "--autoplay", "--debug-draw",
                                 "navigation,rays"},
                                options, error))
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_TRUE(options.autoplay);
  EXPECT_FALSE(options.skipCutscenes) << "plain --autoplay watches cutscenes";
  EXPECT_TRUE(options.drawNavigation && options.drawRays);
  // The drawings that were not listed must stay off.
  EXPECT_FALSE(options.drawColliders || options.drawGizmos);
  EXPECT_EQ(options.scene, "Game Play");
  EXPECT_EQ(options.seconds, 1e6);
  EXPECT_EQ(options.frames, 0);
  EXPECT_EQ(options.seed, 18446744073709551615ull);
  EXPECT_EQ(options.dataDir, "/tmp/z");
}

TEST(CommandLine, AutoplaySkipAlsoSkipsCutscenes) {
  app::Options options;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--headless", "--autoplay=skip"}, options, error)) << error;
  EXPECT_TRUE(options.autoplay);
  EXPECT_TRUE(options.skipCutscenes);
}

TEST(CommandLine, TheDefaultSceneIsSplashOnlyWhenTheContentHasOne) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/scenes");
  // The folder is still empty, so the fallback name comes back although it has no file there
  // either.
  EXPECT_EQ(app::DefaultScene(dir.Path()), "Game Play");
  // The unnamed stream closes at the semicolon, so the file exists when the same folder is asked
  // again. The second answer differs, so it can't be one remembered from the first call.
  std::ofstream(dir.Path() + "/scenes/Splash.json") << "{}";
  EXPECT_EQ(app::DefaultScene(dir.Path()), "Splash");
  // The shipped content: the default names a scene that is there.
  const std::string shipped = app::DefaultScene(ZUMBREL_CONTENT_DIR);
  EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZUMBREL_CONTENT_DIR) + "/scenes/" + shipped + ".json"))
      << shipped;
}

TEST(CommandLine, AContentFolderMustExistAndBeAFolder) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(app::CheckContentFolder(dir.Path() + "/nonexistent", error));
  EXPECT_EQ(error, "the content folder " + dir.Path() + "/nonexistent does not exist (see --content)");
  std::ofstream(dir.Path() + "/file") << "x";
  EXPECT_FALSE(app::CheckContentFolder(dir.Path() + "/file", error));
  EXPECT_EQ(error, "the content folder " + dir.Path() + "/file is not a folder (see --content)");
  // The error text still holds the last refusal here, so the good folders are judged by the return
  // value alone.
  EXPECT_TRUE(app::CheckContentFolder(dir.Path(), error)) << error;
  EXPECT_TRUE(app::CheckContentFolder(ZUMBREL_CONTENT_DIR, error)) << error;
}

}  // namespace
