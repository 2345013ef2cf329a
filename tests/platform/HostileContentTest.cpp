// Content written to break its reader: every reader refuses it with one
// message naming the file and the field, in play as in a check, and the game
// goes on. The same files run through `zumbrel --check-content` in tests/app.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/ControllerLoader.h"
#include "platform/content/ContentFile.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Settings.h"
#include "support/HostileContent.h"
#include "support/Testing.h"

using namespace platform;
using namespace testing_support;

namespace {

// The placeholder matches no expected message, so a reader that logged nothing fails with a clear
// text.
std::string FirstError(TestEngine& t) {
  for (const auto& e : t.log().Entries())
    if (e.level == LogLevel::Error) return e.text;
  return "(no error)";
}

// Only the start is compared, which leaves the readers free to add detail at the end. A message
// shorter than the expected one fails too. The printed part is cut at 600 characters because
// hostile content may be quoted in it.
void ExpectStartsWith(const std::string& got, const std::string& expected) {
  EXPECT_EQ(got.substr(0, expected.size()), expected) << got.substr(0, 600);
}

TEST(HostileContent, EveryReaderRefusesWithOneMessageNamingTheFileAndTheField) {
  for (const HostileFile& f : HostileContentFiles()) {
    SCOPED_TRACE(f.label);
    // A fresh folder for each file keeps one hostile file from influencing the next.
    TempDir dir;
    const std::string path = WriteContentFile(dir.Path(), f);
    const std::string expected = ExpectedMessage(f, path);
    std::string error;
    switch (f.kind) {
      // A scene goes through both ways in, the check and the real load, and both must give the
      // same message.
      case ContentKind::Scene: {
        TestEngine t(EngineOptions{.contentDir = dir.Path()});
        EXPECT_FALSE(t.engine().Scenes().CheckFile(path, error));
        ExpectStartsWith(error, expected);
        EXPECT_EQ(t.engine().Scenes().LoadNow(f.name), nullptr);
        ExpectStartsWith(FirstError(t), expected);
        // A refused scene must not stay behind half loaded.
        EXPECT_TRUE(t.engine().Scenes().Loaded().empty());
        break;
      }
      case ContentKind::Animator:
        EXPECT_EQ(LoadAnimatorControllerFile(path, FullRegistry(), error), nullptr);
        ExpectStartsWith(error, expected);
        break;
      case ContentKind::Settings: {
        Settings settings;
        EXPECT_FALSE(settings.LoadFile(path, error));
        ExpectStartsWith(error, expected);
        break;
      }
    }
  }
}

TEST(HostileContent, AnEnvironmentThatCannotLoadDuringPlayIsLoggedAndPlayGoesOn) {
  for (const HostileFile& f : HostileContentFiles()) {
    // Only scenes are loaded by name during play; the other kinds are covered by the test above.
    if (f.kind != ContentKind::Scene) continue;
    SCOPED_TRACE(f.label);
    TempDir dir;
    const std::string path = WriteContentFile(dir.Path(), f);
    TestEngine t(EngineOptions{.contentDir = dir.Path()});
    t.Load(R"({ "scene": "Game", "objects": [ { "name": "Player" } ] })");
    auto op = t.engine().Scenes().LoadAsync(f.name, LoadMode::Additive);
    t.Frames(3);
    // A failed load still counts as done; otherwise whoever waits for it would wait forever.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    ExpectStartsWith(op->error, ExpectedMessage(f, path));
    ExpectStartsWith(FirstError(t), ExpectedMessage(f, path));
    // The scene already in play must remain the only one loaded and the active one.
    ASSERT_EQ(t.engine().Scenes().Loaded().size(), 1u);
    EXPECT_EQ(t.engine().Scenes().Active()->Name(), "Game");
    t.Frames(2);
    EXPECT_TRUE(t.engine().Scenes().Active()->FindPath("Player"));
  }
}

TEST(HostileContent, ObjectsNestUpToTheStatedDepthAndNoFurther) {
  TestEngine t;
  ASSERT_NE(t.engine().Scenes().LoadNow(NestedScene(kMaxObjectDepth), "deep.json"), nullptr);
  // The path needs one name per level and starts with the first, so the loop adds one fewer than
  // the depth: a depth of 3 would give "N/N/N".
  std::string path = "N";
  for (int i = 1; i < kMaxObjectDepth; ++i) path += "/N";
  EXPECT_TRUE(t.engine().Scenes().Active()->FindPath(path));
  // FirstError returns the oldest error, so anything logged by the first load has to go before the
  // second.
  t.log().Clear();
  EXPECT_EQ(t.engine().Scenes().LoadNow(NestedScene(kMaxObjectDepth + 1), "deeper.json"), nullptr);
  // The message is searched rather than compared whole, since the field path goes on with one
  // "/children/0" after another down to the level that is too deep.
  EXPECT_NE(FirstError(t).find("deeper.json: /objects/0/children/0"), std::string::npos) << FirstError(t);
  EXPECT_NE(FirstError(t).find("objects nest too deep"), std::string::npos);
}

TEST(HostileContent, FilesThatAreNotRegularOrTooLargeAreRefusedBeforeReading) {
  TempDir dir;
  const std::string scenes = dir.Path() + "/scenes";
  std::filesystem::create_directories(scenes);
  // A pipe nobody writes to would block a plain read forever.
  ASSERT_EQ(mkfifo((scenes + "/Pipe.json").c_str(), 0600), 0);
  {
    std::ofstream(scenes + "/Huge.json") << "{}";
    // One byte over the limit, 67108864 + 1, is the smallest size that must be refused. Past the
    // first two bytes the file is all zeros, so a reader that parsed it would report something
    // other than the size.
    std::filesystem::resize_file(scenes + "/Huge.json", kMaxContentFileBytes + 1);  // sparse: no disk used
  }
  TestEngine t(EngineOptions{.contentDir = dir.Path()});
  std::string error;
  EXPECT_FALSE(t.engine().Scenes().CheckFile(scenes + "/Pipe.json", error));
  EXPECT_EQ(error, scenes + "/Pipe.json: not a regular file");
  EXPECT_FALSE(t.engine().Scenes().CheckFile(scenes + "/Huge.json", error));
  EXPECT_EQ(error, scenes + "/Huge.json: the file is 67108865 bytes; a content file holds at most 67108864");
  // The load during play finds the same file by its bare name and must apply the same size check
  // as CheckFile.
  auto op = t.engine().Scenes().LoadAsync("Huge");
  t.Frames(2);
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(op->error, scenes + "/Huge.json: the file is 67108865 bytes; a content file holds at most 67108864");
}

}  // namespace
