/*
 * Sizes a category's slot array from a signed count.
 */
#include "data/WeaponCategoriesData.h"

#include <stdexcept>
#include <string>

namespace data {

namespace {
// Rejects negatives before the cast, which would turn -1 into the largest std::size_t.
std::size_t CheckedSize(std::int32_t size) {
  if (size < 0) throw std::invalid_argument("WeaponCategoriesData: negative size " + std::to_string(size));
  return static_cast<std::size_t>(size);
}
}  // namespace

WeaponCategoriesData::WeaponCategoriesData(std::int32_t size) : Weapon(CheckedSize(size)) {}

}  // namespace data
