// The save inspector behind `zumbrel --save-info FILE`: decodes a save file
// and prints the record as JSON, or why it cannot be decoded.
#pragma once

#include <iosfwd>
#include <string>

#include "data/GameData.h"

namespace data {

// The record as JSON text: members in declared order, empty slots as null.
std::string GameDataToJson(const GameData& record);

// Prints the record of the file at `path` on `out` and returns 0, or prints
// the reason on `err` and returns 1.
int PrintSaveInfo(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace data
