/*
 * Stores the chosen character number as given, without a range check.
 */
#include "data/CharacterData.h"

namespace data {

CharacterData::CharacterData(std::int32_t currentcharacter) : CurrentCharacter(currentcharacter) {}

}  // namespace data
