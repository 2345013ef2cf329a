// The game record of a new game and the constructors it is built from.
#include "data/GameData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace data;

namespace {

// Pins down what a default-constructed game record holds and how its sized constructors behave.
// The first two tests walk the nested vectors of a fresh GameData down to single levels and
// weapons, and the last builds the containers directly. Sizes are asserted before indexing, so a
// wrong count ends the test instead of reading past a vector.
TEST(GameData, NewGameHasOneEpisodeOfTenLevelsWithOnlyTheFirstUnlocked) {
  const GameData d;
  EXPECT_EQ(d.m_PlayerData.PlayerCoins, 0);
  EXPECT_EQ(d.m_CharacterData.CurrentCharacter, 0);
  EXPECT_EQ(d.CurrentEpisode, 0);
  EXPECT_EQ(d.CurrentLevel, 0);
  ASSERT_EQ(d.m_EpisodeData.size(), 1u);
  const EpisodeData& episode = d.m_EpisodeData[0].value();
  EXPECT_EQ(episode.EpisodeTotalLevel, 10);
  EXPECT_TRUE(episode.Unlock);
  ASSERT_EQ(episode.m_LevelData.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    ASSERT_TRUE(episode.m_LevelData[i]) << i;
    // Scene names count from 1 while slots count from 0: slot 0 holds Level1 and slot 9 holds
    // Level10.
    EXPECT_EQ(episode.m_LevelData[i]->LevelSceneName, "Level" + std::to_string(i + 1));
    EXPECT_EQ(episode.m_LevelData[i]->Unlock, i == 0) << i;
  }
}

TEST(GameData, NewGameHasTwoWeaponCategoriesOfFiveWithOnlyTheFirstUnlocked) {
  // Binding a const reference to a member of the temporary keeps the whole GameData alive until
  // the test ends.
  const WeaponData& w = GameData().m_WeaponData;
  EXPECT_EQ(w.CurrentLightWeapon, 0);
  EXPECT_EQ(w.CurrentHeavyWeapon, 0);
  EXPECT_EQ(w.CurrentRangedWeapon, 0);
  ASSERT_EQ(w.m_Weapons.size(), 2u);
  for (const auto& category : w.m_Weapons) {
    ASSERT_TRUE(category);
    ASSERT_EQ(category->Weapon.size(), 5u);
    for (std::size_t slot = 0; slot < 5; ++slot) {
      ASSERT_TRUE(category->Weapon[slot]);
      EXPECT_EQ(category->Weapon[slot]->Name, "Weapon");
      EXPECT_EQ(category->Weapon[slot]->unlock, slot == 0) << slot;
    }
  }
}

TEST(GameData, SizedConstructorsLeaveEmptySlots) {
  const EpisodeData episode(3, false);
  EXPECT_EQ(episode.EpisodeTotalLevel, 3);
  EXPECT_FALSE(episode.Unlock);
  ASSERT_EQ(episode.m_LevelData.size(), 3u);
  // A sized constructor makes slots, not levels: the vector has its full length, but its optionals
  // hold nothing.
  for (const auto& level : episode.m_LevelData) EXPECT_FALSE(level);

  const WeaponCategoriesData category(4);
  ASSERT_EQ(category.Weapon.size(), 4u);
  for (const auto& weapon : category.Weapon) EXPECT_FALSE(weapon);

  EXPECT_THROW(EpisodeData(-1, true), std::invalid_argument);
  EXPECT_THROW(WeaponCategoriesData(-5), std::invalid_argument);
}

}  // namespace
