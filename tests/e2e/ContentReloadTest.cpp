// F5 for a level designer, on a copy of the shipped content: an edited file
// comes back at once with the player where he stood; a broken one leaves the
// running game as it was and says which file and which field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/PrefKeys.h"
#include "platform/content/ContentReload.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

struct Reloading : ::testing::Test {
  TempDir content;
  std::unique_ptr<TestEngine> t;
  std::unique_ptr<MaterialLibrary> materials;
  ContentReload reload;

  void SetUp() override {
    std::filesystem::copy(ZUMBREL_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
    t = std::make_unique<TestEngine>(EngineOptions{.contentDir = content.Path()});
    materials = std::make_unique<MaterialLibrary>(content.Path());
  }
  std::string Path(const std::string& scene) { return content.Path() + "/scenes/" + scene + ".json"; }
  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Replaces the one occurrence of `from` in the file.
  void Edit(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = Read(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from << " is not one place";
    text.replace(at, from.size(), to);
    std::ofstream(path) << text;
  }
  Vec3 PlayerAt() { return t->Object("Player").Node().Position(); }
  // The frames the window runs: one step, then the reload's after-frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      t->Frames(1);
      reload.AfterFrame();
    }
  }
  void Walk(int frames) {
    auto& script = t->engine().GetService<Input>().Script();
    script.SetAxis("Vertical", 1);
    Frames(frames);
    script.SetAxis("Vertical", 0);
    Frames(30);
  }
};

}  // namespace

TEST_F(Reloading, AnEditedSceneComesBackWithThePlayerWhereHeStood) {
  ASSERT_NE(t->engine().Scenes().LoadNow("Proving Ground"), nullptr);
  Walk(90);
  const Vec3 stood = PlayerAt();
  ASSERT_GT(stood.z, -15 + 1) << "walked from the start";
  Edit(Path("Proving Ground"), "\"name\": \"Obstacle\",\n   \"layer\": \"Obstacle\",\n   \"position\": [\n    0,",
       "\"name\": \"Obstacle\",\n   \"layer\": \"Obstacle\",\n   \"position\": [\n    4,");

  std::string error;
  ASSERT_TRUE(reload.Reload(t->engine(), *materials, error)) << error;
  EXPECT_TRUE(t->log().Contains("Reloaded Proving Ground"));
  Frames(5);
  EXPECT_FLOAT_EQ(t->Object("Obstacle").Node().Position().x, 4) << "the edit shows";
  EXPECT_LT(glm::length(PlayerAt() - stood), 0.1f) << "not back at the scene's start";
}

TEST_F(Reloading, ABrokenFileLeavesTheGameRunningAndNamesTheFileAndTheField) {
  Scene* running = t->engine().Scenes().LoadNow("Proving Ground");
  ASSERT_NE(running, nullptr);
  Walk(60);
  const Vec3 stood = PlayerAt();
  materials->Get("Grass");  // drawn, so read again by a reload
  const std::string before = Read(Path("Proving Ground"));

  struct Case {
    const char* what;
    std::string path, from, to;
    std::string field;  // what the error must name besides the file
  };
  const Case cases[] = {
      {"a misspelt field", Path("Proving Ground"), "\"rotation\": [\n    12,", "\"rotaton\": [\n    12,", "rotaton"},
      {"a value of the wrong kind", Path("Proving Ground"), "\"rotation\": [\n    12,", "\"rotation\": [\n    \"up\",",
       "/rotation"},
      {"a material that is not JSON", content.Path() + "/materials/Grass.json", "", "{\"color\": [0.3, ", "Grass.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = Read(c.path);
    if (c.from.empty()) std::ofstream(c.path) << c.to;
    else Edit(c.path, c.from, c.to);
    std::string error;
    EXPECT_FALSE(reload.Reload(t->engine(), *materials, error));
    EXPECT_NE(error.find(std::filesystem::path(c.path).filename().string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    EXPECT_EQ(t->engine().Scenes().Loaded().front().get(), running) << "the running scene stays";
    Frames(2);
    EXPECT_LT(glm::length(PlayerAt() - stood), 0.1f);
    std::ofstream(c.path) << original;
  }
  EXPECT_EQ(Read(Path("Proving Ground")), before);
  std::string error;
  EXPECT_TRUE(reload.Reload(t->engine(), *materials, error)) << "mended, it reloads: " << error;
}

// The game-play scene runs with a town loaded beside it: F5 restarts the
// game-play scene, which brings the town back, and the mission's start-up
// does not pull the player back to its start.
TEST_F(Reloading, GamePlayComesBackWithItsTownAndThePlayerStaysOutOfTheMissionsStart) {
  data::Activity.Set(1);
  ASSERT_NE(t->engine().Scenes().LoadNow("Game Play"), nullptr);
  Frames(30);
  ASSERT_EQ(t->engine().Scenes().Loaded().size(), 2u) << "the town is loaded";
  const std::string town = t->engine().Scenes().Loaded()[1]->Name();
  Walk(90);
  const Vec3 stood = PlayerAt();
  ASSERT_GT(glm::length(stood), 1) << "walked away from the mission's start";

  std::string error;
  ASSERT_TRUE(reload.Reload(t->engine(), *materials, error)) << error;
  Frames(60);
  const auto& loaded = t->engine().Scenes().Loaded();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0]->Name(), "Game Play");
  EXPECT_EQ(loaded[1]->Name(), town);
  EXPECT_LT(glm::length(PlayerAt() - stood), 0.2f);
  EXPECT_TRUE(t->log().Texts(LogLevel::Error).empty()) << t->log().Texts(LogLevel::Error).front();
}
