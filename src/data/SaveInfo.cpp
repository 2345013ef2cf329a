/*
 * Turns a decoded save record into indented JSON and prints it or the decoding error. The ToJson
 * overloads call one another down the record, with the schema supplying field names and members.
 */
#include "data/SaveInfo.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "data/SaveLoadData.h"
#include "data/SaveSchema.h"

namespace data {

namespace {

using Json = nlohmann::ordered_json;

Json ToJson(std::int32_t v) { return v; }
Json ToJson(bool v) { return v; }
Json ToJson(const std::string& v) { return v; }

// Declared ahead because records contain arrays and arrays contain records.
template <class U>
Json ToJson(const RecordArray<U>& array);

template <schema::Record T>
Json ToJson(const T& record) {
  Json j = Json::object();
  schema::ForEachField<T>([&](const auto& field) { j[std::string(field.name)] = ToJson(record.*(field.member)); });
  return j;
}

template <class U>
Json ToJson(const RecordArray<U>& array) {
  Json j = Json::array();
  for (const auto& slot : array) j.push_back(slot ? ToJson(*slot) : Json());
  return j;
}

}  // namespace

// The replace handler substitutes invalid UTF-8 in strings, where the default handler would throw.
std::string GameDataToJson(const GameData& record) { return ToJson(record).dump(2, ' ', false, Json::error_handler_t::replace); }

int PrintSaveInfo(const std::string& path, std::ostream& out, std::ostream& err) {
  SaveReadError error;
  const auto record = ReadSaveFile(path, error);
  if (!record) {
    err << path << ": not a readable save file: " << error.Describe() << "\n";
    return 1;
  }
  out << GameDataToJson(*record) << "\n";
  return 0;
}

}  // namespace data
