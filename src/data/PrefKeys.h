// Every preference key the game reads or writes, with its type. No key string
// is written anywhere else in the game: read and write through these.
//
//   data::Activity.Get()          // 0 when never written
//   data::UnlockLevel.Set(4);
//   data::AdsStatus.Set(true);    // stored as 1
#pragma once

#include <cstdint>
#include <string_view>

namespace data {

// An integer key; an absent key reads as 0.
struct IntPref {
  std::string_view key;
  std::int32_t Get() const;
  void Set(std::int32_t value) const;
};

// A bool key stored as 1 or 0; any value other than 0 reads as true.
struct BoolPref {
  std::string_view key;
  bool Get() const;
  void Set(bool value) const;
};

// Number of the mission to play, matched against each mission's LevelIndex.
inline constexpr IntPref Activity{"Activity"};
// Highest level-selector entry that can be chosen.
inline constexpr IntPref UnlockLevel{"UnlockLevel"};
// Which environment scene the game-play scene loads beside it (0 or 1).
inline constexpr IntPref EnironmentIndex{"EnironmentIndex"};
// Written once by the environment index component when it starts; nothing reads it.
inline constexpr IntPref Environmentindex{"Environmentindex"};
// Index of the one task object the task switcher shows.
inline constexpr IntPref Task{"Task"};
// The rating prompt may be shown.
inline constexpr BoolPref AdsStatus{"AdsStatus"};
// Banner kind: 1 smart banner, 2 top-centre banner, 0 none.
inline constexpr IntPref banner{"banner"};
// The ads-removed flag.
inline constexpr BoolPref adspurchased{"adspurchased"};
// A banner is on screen.
inline constexpr BoolPref IsBannerShowing{"IsBannerShowing"};

}  // namespace data
