// The preference keys as the game reads them: a fresh installation reads
// every key as 0, and a bool key is true for any stored value but 0.
#include "data/PrefKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/prefs/Prefs.h"
#include "support/Testing.h"

using testing_support::EngineOptions;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

const data::IntPref kIntKeys[] = {data::Activity,  data::UnlockLevel, data::EnironmentIndex,
                                  data::Environmentindex, data::Task, data::banner};
const data::BoolPref kBoolKeys[] = {data::AdsStatus, data::adspurchased, data::IsBannerShowing};

TEST(PrefKeys, AFreshInstallationReadsEveryKeyAsZeroAndWritesNothing) {
  TempDir dir;  // an empty data folder: the game's first start
  TestEngine t(EngineOptions{.dataDir = dir.Path()});
  for (const auto& key : kIntKeys) EXPECT_EQ(key.Get(), 0) << key.key;
  for (const auto& key : kBoolKeys) EXPECT_FALSE(key.Get()) << key.key;
  t.Frames(2);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/prefs.json"));
}

TEST(PrefKeys, ABoolKeyIsTrueForEveryStoredValueButZero) {
  const std::int32_t values[] = {0, 1, 2, -1, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
  for (const auto& key : kBoolKeys) {
    for (const std::int32_t value : values) {
      TempDir dir;
      std::ofstream(dir.Path() + "/prefs.json") << "{\"" << key.key << "\": " << value << "}";
      TestEngine t(EngineOptions{.dataDir = dir.Path()});
      EXPECT_EQ(key.Get(), value != 0) << key.key << " = " << value;
    }
  }
}

TEST(PrefKeys, ABoolKeyIsStoredAsOneOrZero) {
  TestEngine t;
  for (const auto& key : kBoolKeys) {
    key.Set(true);
    EXPECT_EQ(platform::prefs::GetInt(key.key, 7), 1) << key.key;
    key.Set(false);
    EXPECT_EQ(platform::prefs::GetInt(key.key, 7), 0) << key.key;
  }
}

}  // namespace
