// The classes of the game record as the save file names them: each class's
// name and its members in declared order, which is also their order in the
// file. The writer, the reader and the save inspector all walk these lists,
// so the shape of a class is stated here once.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "data/GameData.h"

namespace data::schema {

// Position is identity here: Shape() in SaveStream.cpp builds its table by casting 0 to
// kClassCount - 1 to ClassId and indexes it the same way, so the values must run from 0 without
// gaps. A new class needs an entry here, a higher kClassCount, a Class specialisation and a case
// in WithClass. The numbers never reach the stream, which names classes by text.
enum class ClassId : std::uint8_t {
  GameData,
  PlayerData,
  CharacterData,
  WeaponData,
  WeaponCategoriesData,
  WeaponSelectionData,
  EpisodeData,
  LevelData,
};
// Must equal the number of ClassId entries. Arrays of this size are indexed by ClassId, so too
// small a count would put the last classes past their end.
inline constexpr std::size_t kClassCount = 8;

// M is part of the type, so a visitor can choose at compile time how to handle an integer, string,
// record or array member.
template <class C, class M>
struct Field {
  std::string_view name;
  M C::*member;
};
template <class C, class M>
Field(std::string_view, M C::*) -> Field<C, M>;

// Class<T>: kId, kName, kFields (tuple of Field), Blank() (a value to read into).
template <class T>
struct Class;

template <>
struct Class<GameData> {
  static constexpr ClassId kId = ClassId::GameData;
  static constexpr std::string_view kName = "GameData";
  // The reader compares count, names and positions with this list, so adding, renaming or moving
  // an entry makes streams written before the change fail to read.
  static constexpr std::tuple kFields{Field{"m_PlayerData", &GameData::m_PlayerData},
                                      Field{"m_CharacterData", &GameData::m_CharacterData},
                                      Field{"m_WeaponData", &GameData::m_WeaponData},
                                      Field{"CurrentEpisode", &GameData::CurrentEpisode},
                                      Field{"CurrentLevel", &GameData::CurrentLevel},
                                      Field{"m_EpisodeData", &GameData::m_EpisodeData}};
  static GameData Blank() { return GameData(); }
};

template <>
struct Class<PlayerData> {
  static constexpr ClassId kId = ClassId::PlayerData;
  static constexpr std::string_view kName = "PlayerData";
  static constexpr std::tuple kFields{Field{"PlayerCoins", &PlayerData::PlayerCoins}};
  // The 0 only fills the constructor's argument; a read replaces every listed field.
  static PlayerData Blank() { return PlayerData(0); }
};

template <>
struct Class<CharacterData> {
  static constexpr ClassId kId = ClassId::CharacterData;
  static constexpr std::string_view kName = "CharacterData";
  static constexpr std::tuple kFields{Field{"CurrentCharacter", &CharacterData::CurrentCharacter}};
  static CharacterData Blank() { return CharacterData(0); }
};

template <>
struct Class<WeaponData> {
  static constexpr ClassId kId = ClassId::WeaponData;
  static constexpr std::string_view kName = "WeaponData";
  static constexpr std::tuple kFields{Field{"CurrentLightWeapon", &WeaponData::CurrentLightWeapon},
                                      Field{"CurrentHeavyWeapon", &WeaponData::CurrentHeavyWeapon},
                                      Field{"CurrentRangedWeapon", &WeaponData::CurrentRangedWeapon},
                                      Field{"m_Weapons", &WeaponData::m_Weapons}};
  static WeaponData Blank() { return WeaponData(); }
};

template <>
struct Class<WeaponCategoriesData> {
  static constexpr ClassId kId = ClassId::WeaponCategoriesData;
  static constexpr std::string_view kName = "WeaponCategoriesData";
  static constexpr std::tuple kFields{Field{"Weapon", &WeaponCategoriesData::Weapon}};
  static WeaponCategoriesData Blank() { return WeaponCategoriesData(0); }
};

template <>
struct Class<WeaponSelectionData> {
  static constexpr ClassId kId = ClassId::WeaponSelectionData;
  static constexpr std::string_view kName = "WeaponSelectionData";
  // Names are matched byte for byte, so the small u of unlock has to stay although EpisodeData and
  // LevelData spell theirs Unlock.
  static constexpr std::tuple kFields{Field{"Name", &WeaponSelectionData::Name},
                                      Field{"unlock", &WeaponSelectionData::unlock}};
  static WeaponSelectionData Blank() { return WeaponSelectionData(false); }
};

template <>
struct Class<EpisodeData> {
  static constexpr ClassId kId = ClassId::EpisodeData;
  static constexpr std::string_view kName = "EpisodeData";
  static constexpr std::tuple kFields{Field{"EpisodeTotalLevel", &EpisodeData::EpisodeTotalLevel},
                                      Field{"Unlock", &EpisodeData::Unlock},
                                      Field{"m_LevelData", &EpisodeData::m_LevelData}};
  static EpisodeData Blank() { return EpisodeData(0, false); }
};

template <>
struct Class<LevelData> {
  static constexpr ClassId kId = ClassId::LevelData;
  static constexpr std::string_view kName = "LevelData";
  static constexpr std::tuple kFields{Field{"LevelSceneName", &LevelData::LevelSceneName},
                                      Field{"Unlock", &LevelData::Unlock}};
  static LevelData Blank() { return LevelData({}, false); }
};

// The general Class is only declared, so this holds for the specialised classes alone and is false
// for int, bool, string and RecordArray.
template <class T>
concept Record = requires { Class<T>::kName; };

template <class M>
struct ArrayItem {};
template <class T>
struct ArrayItem<RecordArray<T>> {
  using type = T;
};
template <class M>
concept Array = requires { typename ArrayItem<M>::type; };

// The comma fold calls visit once per entry from left to right, so a visitor may append to a
// stream or step through cells as it goes. Entries differ in type, so visit has to accept them
// all, as a generic lambda does.
template <class T, class F>
constexpr void ForEachField(F&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, Class<T>::kFields);
}

template <class T>
constexpr std::size_t FieldCount() {
  return std::tuple_size_v<decltype(Class<T>::kFields)>;
}

// Calls `f(std::type_identity<T>{})` for the class `id` names.
template <class F>
decltype(auto) WithClass(ClassId id, F&& f) {
  switch (id) {
    case ClassId::GameData: return f(std::type_identity<GameData>{});
    case ClassId::PlayerData: return f(std::type_identity<PlayerData>{});
    case ClassId::CharacterData: return f(std::type_identity<CharacterData>{});
    case ClassId::WeaponData: return f(std::type_identity<WeaponData>{});
    case ClassId::WeaponCategoriesData: return f(std::type_identity<WeaponCategoriesData>{});
    case ClassId::WeaponSelectionData: return f(std::type_identity<WeaponSelectionData>{});
    case ClassId::EpisodeData: return f(std::type_identity<EpisodeData>{});
    case ClassId::LevelData: break;
  }
  // LevelData is handled here so that every path ends in a return; a value outside the enum would
  // arrive here too. All calls of f must yield the same type, as decltype(auto) allows only one.
  return f(std::type_identity<LevelData>{});
}

}  // namespace data::schema
