/*
 * Turns numbers into text and escapes text for URLs, byte by byte and without regard to the
 * locale.
 */
#include "platform/math/Text.h"

#include <cmath>
#include <cstdio>

namespace platform {

std::string FormatF0(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Rounded beforehand because printf normally takes exact halves to the even neighbour: 2.5 would
  // print as 2, not 3.
  double r = std::round(value);  // halves away from zero
  if (r == 0.0) r = 0.0;         // drop the sign of -0
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}

std::string FormatInt(long long value) { return std::to_string(value); }

std::string UrlEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned, so bytes above 127 give valid kHex positions: the byte 0xE9 becomes %e9.
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace platform
