// Number formatting and URL escaping with the exact rules the game's texts use.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// "f0": nearest whole number, halves away from zero, "-0" printed as "0".
std::string FormatF0(double value);
// Plain decimal.
std::string FormatInt(long long value);
// ASCII letters, digits and "-_.~" stay; space becomes '+'; every other byte
// becomes '%' and two lowercase hex digits.
std::string UrlEscape(std::string_view text);

}  // namespace platform
