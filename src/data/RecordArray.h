// An array of records as the game record holds it: each slot holds a record
// or is empty, as a freshly sized array is until its slots are filled.
#pragma once

#include <optional>
#include <vector>

namespace data {

template <class T>
using RecordArray = std::vector<std::optional<T>>;

}  // namespace data
