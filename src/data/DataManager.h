// The keeper of the saved game record: one per application run, surviving
// scene loads. It loads the save file (or starts a new record) when it is
// created and offers the coin, level and weapon operations on the record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/GameData.h"
#include "platform/engine/SingleInstance.h"
#include "platform/scene/Component.h"

namespace platform {
class Text;
}

namespace data {

class DataManager : public platform::Behaviour {
 public:
  // The live instance; when empty, the first active DataManager of the loaded scenes.
  static platform::Single<DataManager> Instance();
  static platform::Ref<DataManager> _Instance;

  // The record in use; empty after a load that found no readable file.
  // Every operation below that reads it throws std::logic_error while it is
  // empty, and std::out_of_range for an index outside its arrays.
  std::optional<GameData> Data;

  // Start-up: claims the single instance (a later copy destroys its own
  // object), then loads the save file or saves a new record.
  void Initialized();

  // Adds `coins` (the total stops at the 32-bit limits), shows "X<total>" on
  // `text` when given, then saves and reloads.
  void SetCoins(std::int32_t coins, platform::Text* text);
  std::int32_t GetCoins() const;

  void Save();
  void Load();
  // Saves, then reloads the record from the file; a failed save keeps the
  // record in memory as it is.
  void SaveAndLoad();

  bool LevelIsUnlock(std::int32_t Episodeindex, std::int32_t Levelindex) const;
  std::string CurrentLevelScene() const;
  // Unlocks the level after the current one, in memory only; nothing after the last level.
  void UnlockNextLevel();
  void UnlockAllLevels(std::int32_t episode);
  void UnlockAllWeapons();

  void OnCreated() override { Initialized(); }

 private:
  GameData& Record();
  const GameData& Record() const;
};

}  // namespace data
