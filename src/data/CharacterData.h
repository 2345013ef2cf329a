// Which character the player has chosen, as the game record keeps it.
#pragma once

#include <cstdint>

namespace data {

struct CharacterData {
  std::int32_t CurrentCharacter;

  explicit CharacterData(std::int32_t currentcharacter);
  friend bool operator==(const CharacterData&, const CharacterData&) = default;
};

}  // namespace data
