// The level selector's cards carry the missions' names as the level
// designers' page gives them ("### Mission N: Name" in content/README.md).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "support/Testing.h"

namespace {

// A page that can't be opened gives an empty map, and a repeated mission number keeps its last
// name.
std::map<int, std::string> NamesOnThePage() {
  std::ifstream in(std::string(ZUMBREL_CONTENT_DIR) + "/README.md");
  const std::regex heading(R"(^### Mission ([0-9]+): (.+)$)");
  std::map<int, std::string> names;
  std::smatch m;
  // The whole line must match: "### Mission 4: Some Name" is stored as 4 -> "Some Name", and other
  // lines are skipped.
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, m, heading)) names[std::stoi(m[1])] = m[2];
  return names;
}

TEST(MissionNames, EachCardOfTheLevelSelectorNamesItsMission) {
  const std::map<int, std::string> names = NamesOnThePage();
  // Without this count an empty map would pass, as the loop below would check nothing.
  ASSERT_EQ(names.size(), 10u) << "a heading per mission";
  testing_support::TestEngine t;
  ASSERT_NE(t.engine().Scenes().LoadNow("Level Selection"), nullptr);
  for (const auto& [mission, name] : names) {
    // The number picks the card, so mission 3 is looked up at "Canvas/Level 3/Name".
    const auto* text = t.Object("Canvas/Level " + std::to_string(mission) + "/Name").GetComponent<platform::Text>();
    ASSERT_NE(text, nullptr) << "card " << mission;
    EXPECT_EQ(text->text, name) << "card " << mission;
  }
}

}  // namespace
