// The scene fuzzer's dictionary keeps up with the game: every component type
// it registers, with its fields and calls, is there for the fuzzer to splice in.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game_types.h"
#include "platform/content/Registry.h"

namespace {

TEST(SceneFuzzDictionary, NamesEveryRegisteredComponentFieldAndCall) {
  std::ifstream in(std::string(ZUMBREL_TEST_FIXTURES) + "/../../fuzz/fuzz_scene.dict");
  ASSERT_TRUE(in) << "fuzz/fuzz_scene.dict";
  std::set<std::string> entries;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '"') entries.insert(line);
  // The registry the scene fuzzer builds.
  platform::Registry registry;
  RegisterGameTypes(registry);
  std::vector<std::string> missing;
  auto need = [&](const std::string& entry) {
    if (!entries.contains(entry)) missing.push_back(entry);
  };
  for (const std::string& type : registry.ComponentNames()) {
    need("\"\\\"" + type + "\\\"\"");
    const platform::TypeInfo* info = registry.Find(type);
    ASSERT_NE(info, nullptr) << type;
    for (const std::string& field : info->FieldNames()) need("\"\\\"" + field + "\\\":\"");
    for (const std::string& call : info->OperationNames()) need("\"\\\"" + call + "\\\"\"");
  }
  EXPECT_TRUE(missing.empty()) << "add to fuzz/fuzz_scene.dict: " << testing::PrintToString(missing);
}

}  // namespace
