// The save inspector: a readable file as JSON, anything else with its reason.
#include "data/SaveInfo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "SaveBytes.h"
#include "support/Testing.h"

using namespace data;

namespace {

// Runs the inspector on the golden file, on a record with an empty slot and on two unreadable
// paths. Success returns 0 and puts JSON on the first stream alone; failure returns 1 and puts the
// path and reason on the second.
TEST(SaveInfo, PrintsTheRecordAsJsonInDeclaredOrder) {
  std::ostringstream out, err;
  EXPECT_EQ(PrintSaveInfo(std::string(ZUMBREL_TEST_FIXTURES) + "/default.save", out, err), 0);
  EXPECT_EQ(err.str(), "");
  // ordered_json keeps the keys as they appear in the text; the plain json type would sort them
  // and hide a wrong order.
  const auto j = nlohmann::ordered_json::parse(out.str());
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"m_PlayerData", "m_CharacterData", "m_WeaponData", "CurrentEpisode",
                                            "CurrentLevel", "m_EpisodeData"}));
  EXPECT_EQ(j["m_PlayerData"]["PlayerCoins"], 0);
  EXPECT_EQ(j["m_EpisodeData"][0]["m_LevelData"][9]["LevelSceneName"], "Level10");
  EXPECT_EQ(j["m_WeaponData"]["m_Weapons"][1]["Weapon"][0]["unlock"], true);
}

TEST(SaveInfo, EmptySlotsPrintAsNull) {
  GameData record;
  // The default record already has an episode in slot 0, so the empty one lands in slot 1.
  record.m_EpisodeData.emplace_back();
  const auto j = nlohmann::json::parse(GameDataToJson(record));
  EXPECT_TRUE(j["m_EpisodeData"][1].is_null());
}

TEST(SaveInfo, UnreadableFilesPrintWhyAndFail) {
  testing_support::TempDir dir;
  const std::string broken = dir.Path() + "/broken.save";
  // Forty bytes end inside the library name: 17 of header, 1 record type, 4 of id and 1 length
  // byte put its start at byte 23, leaving 17.
  std::ofstream(broken, std::ios::binary) << save_bytes::Golden().substr(0, 40);
  for (const auto& [path, reason] : std::vector<std::pair<std::string, std::string>>{
           {broken, ": not a readable save file: byte 23: truncated: the library name needs 62 bytes, 17 remain"},
           {dir.Path() + "/missing.save", ": not a readable save file: byte 0: the file cannot be read: it does not exist"},
       }) {
    std::ostringstream out, err;
    EXPECT_EQ(PrintSaveInfo(path, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind(path + reason, 0), 0u) << err.str();
  }
}

}  // namespace
