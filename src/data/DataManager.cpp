/*
 * Keeps one live game record in memory and in step with the save file. Start-up claims the
 * instance and fills Data; after that the operations reach the record through Record(), which
 * throws while Data is empty, and reach episodes and levels through Slot(), which checks the index
 * and the slot. Coin changes and the bulk unlocks end in SaveAndLoad, which replaces the whole
 * record, so references into it must not be used after that call.
 */
#include "data/DataManager.h"

#include <limits>
#include <stdexcept>

#include "platform/engine/SingleInstance.h"
#include "data/SaveLoadData.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace data {

platform::Ref<DataManager> DataManager::_Instance;

namespace {

// Turns an index into a reference to the record in that slot, with `what` naming the kind of slot
// in the message. The index is 64-bit so that callers can pass a sum such as level + 1 without
// overflow.
template <class T>
T& Slot(RecordArray<T>& array, std::int64_t index, const char* what) {
  if (index < 0 || index >= static_cast<std::int64_t>(array.size()))
    throw std::out_of_range(std::string(what) + " " + std::to_string(index) + " is outside the record's " +
                            std::to_string(array.size()));
  auto& slot = array[static_cast<std::size_t>(index)];
  // A slot inside the array can still be empty. std::out_of_range derives from std::logic_error,
  // so a handler for the latter catches both failures.
  if (!slot) throw std::logic_error(std::string(what) + " " + std::to_string(index) + " is an empty slot");
  return *slot;
}

template <class T>
const T& Slot(const RecordArray<T>& array, std::int64_t index, const char* what) {
  // Shares the checks of the overload above; the record is not modified and comes back const.
  return Slot(const_cast<RecordArray<T>&>(array), index, what);
}

// Adds in 64 bits and clamps the result: 2147483000 + 1000 gives 2147484000, which is over the
// limit, so 2147483647 is returned.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace

platform::Single<DataManager> DataManager::Instance() { return platform::SearchInstance(_Instance); }

GameData& DataManager::Record() {
  if (!Data) throw std::logic_error("DataManager: no game record is loaded");
  return *Data;
}

const GameData& DataManager::Record() const { return const_cast<DataManager*>(this)->Record(); }

void DataManager::Initialized() {
  // A search for the instance may already have found this one while its scene loads.
  if (DataManager* live = _Instance.Get(); live && live != this) {
    // Returning before the load keeps the duplicate from reading or writing the save file; its own
    // Data stays empty.
    platform::Destroy(Owner());
    return;
  }
  _Instance = this;
  platform::KeepAcrossLoads(Owner());

  if (SaveLoadData::FileCheck()) {
    SaveReadError error;
    Data = SaveLoadData::TryLoadData(error);
    if (Data) {
      platform::Log("Load From file");
      return;
    }
    // Never written over: support can still look into what it held.
    const std::string kept = SaveLoadData::KeepAside();
    if (kept.empty()) {
      platform::LogError("The save file " + SaveLoadData::FilePath() + " cannot be decoded (" + error.Describe() +
                         ") and could not be moved aside; the game runs on a new record and leaves the file as "
                         "it is (nothing is saved this run)");
      // This new record is not saved here, unlike the one at the end of the method, because the
      // undecodable file is still in place.
      Data = GameData();
      platform::Log("Default");
      return;
    }
    platform::LogError("The save file cannot be decoded (" + error.Describe() + "); it was kept as " + kept +
                       " and the game starts on a new record");
  }
  Data = GameData();
  SaveLoadData::SaveData(*Data);
  platform::Log("Default");
}

// A negative `coins` takes coins away, and the total may drop below zero. The label is built
// before the save because the reload replaces the record that `player` refers to.
void DataManager::SetCoins(std::int32_t coins, platform::Text* text) {
  PlayerData& player = Record().m_PlayerData;
  player.PlayerCoins = SaturatingAdd(player.PlayerCoins, coins);
  if (text) {
    std::string label = "X";
    label += std::to_string(player.PlayerCoins);
    text->SetText(std::move(label));
  }
  SaveAndLoad();
}

std::int32_t DataManager::GetCoins() const { return Record().m_PlayerData.PlayerCoins; }

void DataManager::Save() { SaveLoadData::SaveData(Record()); }

// Data is replaced even when the load fails, and is then empty, so the next operation that needs
// the record throws.
void DataManager::Load() { Data = SaveLoadData::LoadData(); }

void DataManager::SaveAndLoad() {
  if (SaveLoadData::SaveData(Record())) Data = SaveLoadData::LoadData();
}

bool DataManager::LevelIsUnlock(std::int32_t Episodeindex, std::int32_t Levelindex) const {
  const EpisodeData& episode = Slot(Record().m_EpisodeData, Episodeindex, "episode");
  return Slot(episode.m_LevelData, Levelindex, "level").Unlock;
}

std::string DataManager::CurrentLevelScene() const {
  const GameData& record = Record();
  const EpisodeData& episode = Slot(record.m_EpisodeData, record.CurrentEpisode, "episode");
  return Slot(episode.m_LevelData, record.CurrentLevel, "level").LevelSceneName;
}

// Works on the current episode. With ten levels, CurrentLevel 8 unlocks slot 9, while CurrentLevel
// 9 gives next = 10, equal to the size, and nothing changes. A CurrentLevel further out, such as
// 12, makes Slot throw.
void DataManager::UnlockNextLevel() {
  GameData& record = Record();
  EpisodeData& episode = Slot(record.m_EpisodeData, record.CurrentEpisode, "episode");
  const std::int64_t next = static_cast<std::int64_t>(record.CurrentLevel) + 1;
  if (next == static_cast<std::int64_t>(episode.m_LevelData.size())) return;
  Slot(episode.m_LevelData, next, "level").Unlock = true;
}

void DataManager::UnlockAllLevels(std::int32_t episode) {
  for (auto& level : Slot(Record().m_EpisodeData, episode, "episode").m_LevelData)
    if (level) level->Unlock = true;
  SaveAndLoad();
}

// Empty categories and empty weapon slots are skipped, and a single save follows the loop.
void DataManager::UnlockAllWeapons() {
  for (auto& category : Record().m_WeaponData.m_Weapons) {
    if (!category) continue;
    for (auto& weapon : category->Weapon)
      if (weapon) weapon->unlock = true;
  }
  SaveAndLoad();
}

}  // namespace data
