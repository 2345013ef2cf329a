/*
 * Keeps both key types in the platform's integer preferences; the default of 0 makes an absent
 * bool read as false.
 */
#include "data/PrefKeys.h"

#include "platform/prefs/Prefs.h"

namespace data {

std::int32_t IntPref::Get() const { return platform::prefs::GetInt(key, 0); }
void IntPref::Set(std::int32_t value) const { platform::prefs::SetInt(key, value); }
bool BoolPref::Get() const { return platform::prefs::GetInt(key, 0) != 0; }
void BoolPref::Set(bool value) const { platform::prefs::SetInt(key, value ? 1 : 0); }

}  // namespace data
