/*
 * Turns text with style tags into plain text plus a list of styled runs. ParseRichText walks the
 * source once: text between tags goes through Append, and the inside of each possible tag goes to
 * ApplyTag, which updates a Style holding the tags open so far. Append takes a snapshot of that
 * Style and either lengthens the last run or starts a new one. RichText::Layout keeps the last
 * result and parses again only when its inputs differ.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>

namespace platform {

namespace {

// The tags open at the current point of the parse. The four counters let equal tags nest: after
// <b><b>x</b> the count is 1, so the text that follows is still bold. The depths may count past
// kDepth so that closing tags still pair up; code that indexes the arrays must limit them first.
struct Style {
  int bold = 0;
  int italic = 0;
  int underline = 0;
  int strikethrough = 0;
  // Colours and sizes nest; deeper levels than the stacks hold share the top slot.
  static constexpr int kDepth = 16;
  std::array<Vec4, kDepth> colors{};
  int colorDepth = 0;
  std::array<float, kDepth> sizes{};
  int sizeDepth = 0;
};

// Compares style only, not begin and end. Colours count only when both runs have one, so a
// leftover value in an uncoloured run cannot split it from its neighbour.
bool SameStyle(const RichSpan& span, const RichSpan& style) {
  return span.bold == style.bold && span.italic == style.italic && span.underline == style.underline &&
         span.strikethrough == style.strikethrough && span.hasColor == style.hasColor &&
         (!style.hasColor || span.color == style.color) && span.size == style.size;
}

RichSpan Current(const Style& s) {
  RichSpan span;
  span.bold = s.bold > 0;
  span.italic = s.italic > 0;
  span.underline = s.underline > 0;
  span.strikethrough = s.strikethrough > 0;
  span.hasColor = s.colorDepth > 0;
  // The top entry is at depth - 1, limited to the last slot: depth 1 reads slot 0, and depths 16
  // and 17 both read slot 15.
  if (span.hasColor) span.color = s.colors[static_cast<std::size_t>(std::min(s.colorDepth, Style::kDepth) - 1)];
  if (s.sizeDepth > 0) span.size = s.sizes[static_cast<std::size_t>(std::min(s.sizeDepth, Style::kDepth) - 1)];
  return span;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view Unquote(std::string_view v) {
  // Both ends must be the same quote character. The length check keeps a lone quote from counting
  // as its own partner.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes `out` only on success. Hex forms have 3, 4, 6 or 8 digits; without alpha digits the
// colour is opaque, since c starts at 1. A value without '#' must match a name in the table.
bool ParseColor(std::string_view v, Vec4& out) {
  v = Unquote(v);
  if (!v.empty() && v.front() == '#') {
    const std::string_view hex = v.substr(1);
    const bool shortForm = hex.size() == 3 || hex.size() == 4;
    if (!shortForm && hex.size() != 6 && hex.size() != 8) return false;
    const std::size_t digits = shortForm ? 1 : 2;
    const std::size_t channels = hex.size() / digits;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t k = 0; k < channels; ++k) {
      int value = 0;
      for (std::size_t d = 0; d < digits; ++d) {
        const int h = HexDigit(hex[k * digits + d]);
        if (h < 0) return false;
        // Builds the channel from its digits: "80" gives 8, then 8 * 16 + 0 = 128, stored as 128 /
        // 255, about 0.5.
        value = value * 16 + h;
      }
      if (shortForm) value *= 17;  // #f00 is #ff0000
      c[k] = static_cast<float>(value) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  struct Named {
    std::string_view name;
    Vec4 color;
  };
  static const Named kNames[] = {
      {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},   {"purple", {0.63f, 0.13f, 0.94f, 1}},
  };
  for (const Named& n : kNames)
    if (EqualsNoCase(v, n.name)) {
      out = n.color;
      return true;
    }
  return false;
}

// Gives a size in pixels, leaving `out` alone on failure. With a base of 14, "150%" and "1.5em"
// both give 21, "+50%" gives 14 + 7 = 21 and "-2" gives 12.
bool ParseSize(std::string_view v, float baseSize, float& out) {
  v = Unquote(v);
  int sign = 0;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
    sign = v.front() == '+' ? 1 : -1;
    v.remove_prefix(1);
  }
  float n = 0;
  // Reading stops at the first character that is not part of the number, and the rest is the unit.
  // In "2em" the 'e' has no exponent digits after it, so it stays with the unit.
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end == v.data()) return false;
  const std::string_view unit(end, static_cast<std::size_t>(v.data() + v.size() - end));
  if (unit == "%") n = baseSize * n / 100.0f;
  else if (EqualsNoCase(unit, "em")) n = baseSize * n;
  else if (!unit.empty() && !EqualsNoCase(unit, "px")) return false;
  // The sign is applied after the unit, so a signed percentage is a step from the base size and
  // not a size of its own.
  if (sign != 0) n = baseSize + static_cast<float>(sign) * n;
  // Written as a negated comparison so that NaN is refused along with negative results, such as
  // "-20" on a base of 14.
  if (!(n >= 0)) return false;
  out = n;
  return true;
}

enum class TagResult { NotATag, Applied, LineBreak, NoParse };

// Reads the inside of one <...> and applies it to the style.
TagResult ApplyTag(std::string_view body, float baseSize, Style& s) {
  // Every path that returns NotATag leaves the style untouched, because the caller then shows the
  // whole tag as text. Values are therefore read into locals before anything is pushed.
  bool closing = false;
  if (!body.empty() && body.front() == '/') {
    closing = true;
    body.remove_prefix(1);
  }
  // Without '=' the whole body is the name. Spaces are not trimmed, so "< b>" matches no tag and
  // stays text.
  std::string_view name = body, value;
  bool hasValue = false;
  if (const auto eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    hasValue = true;
  }
  if (closing && hasValue) return TagResult::NotATag;
  int* counter = nullptr;
  if (EqualsNoCase(name, "b")) counter = &s.bold;
  else if (EqualsNoCase(name, "i")) counter = &s.italic;
  else if (EqualsNoCase(name, "u")) counter = &s.underline;
  else if (EqualsNoCase(name, "s")) counter = &s.strikethrough;
  if (counter) {
    if (hasValue) return TagResult::NotATag;
    // Stops at zero, so a stray </b> does not cancel a <b> that comes later.
    if (closing) *counter = std::max(0, *counter - 1);
    else ++*counter;
    return TagResult::Applied;
  }
  if (EqualsNoCase(name, "br") || EqualsNoCase(name, "br/")) {
    return hasValue ? TagResult::NotATag : TagResult::LineBreak;
  }
  if (EqualsNoCase(name, "noparse")) {
    if (hasValue) return TagResult::NotATag;
    // A stray </noparse> is dropped without effect. The one that ends a literal stretch does not
    // get here, as the caller skips it.
    return closing ? TagResult::Applied : TagResult::NoParse;
  }
  if (EqualsNoCase(name, "color")) {
    if (closing) {
      s.colorDepth = std::max(0, s.colorDepth - 1);
      return TagResult::Applied;
    }
    Vec4 c;
    if (!hasValue || !ParseColor(value, c)) return TagResult::NotATag;
    // Stores before raising the depth, so the first colour lands in slot 0. From the 17th level
    // on, the last slot is overwritten.
    s.colors[static_cast<std::size_t>(std::min(s.colorDepth, Style::kDepth - 1))] = c;
    ++s.colorDepth;
    return TagResult::Applied;
  }
  if (EqualsNoCase(name, "size")) {
    if (closing) {
      s.sizeDepth = std::max(0, s.sizeDepth - 1);
      return TagResult::Applied;
    }
    float px = 0;
    if (!hasValue || !ParseSize(value, baseSize, px)) return TagResult::NotATag;
    s.sizes[static_cast<std::size_t>(std::min(s.sizeDepth, Style::kDepth - 1))] = px;
    ++s.sizeDepth;
    return TagResult::Applied;
  }
  return TagResult::NotATag;
}

// The only place that writes `plain` and `spans`, which keeps them in step: a new run begins where
// the text ends now, so runs have no gaps and are never empty. Tags that change nothing in effect,
// as in <b>a</b><b>b</b>, leave a single run.
void Append(RichTextLayout& out, std::string_view chars, const Style& s) {
  if (chars.empty()) return;
  const RichSpan style = Current(s);
  if (out.spans.empty() || !SameStyle(out.spans.back(), style)) {
    RichSpan span = style;
    span.begin = span.end = static_cast<std::uint32_t>(out.plain.size());
    out.spans.push_back(span);
  }
  out.plain.append(chars);
  out.spans.back().end = static_cast<std::uint32_t>(out.plain.size());
}

constexpr std::string_view kNoParseEnd = "</noparse>";

std::size_t FindNoCase(std::string_view hay, std::string_view needle, std::size_t from) {
  // Adding to i instead of subtracting from hay.size() avoids unsigned wraparound when the needle
  // is longer than the text.
  for (std::size_t i = from; i + needle.size() <= hay.size(); ++i)
    if (EqualsNoCase(hay.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}

}  // namespace

void ParseRichText(std::string_view source, float baseSize, RichTextLayout& out) {
  out.plain.clear();
  out.spans.clear();
  // The style starts fresh for each parse, and tags left open simply last to the end of the
  // source.
  Style s;
  std::size_t i = 0;
  while (i < source.size()) {
    const std::size_t open = source.find('<', i);
    if (open == std::string_view::npos) {
      Append(out, source.substr(i), s);
      break;
    }
    Append(out, source.substr(i, open - i), s);
    const std::size_t close = source.find('>', open + 1);
    // In "a < b <b>" the first '<' is at 2, the next at 6 and the '>' at 8. As 6 comes before 8,
    // the first '<' is text, and moving on by one character lets <b> be read as a tag.
    const std::size_t nextOpen = source.find('<', open + 1);
    // "a < b" and a tag still being typed are text.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      Append(out, source.substr(open, 1), s);
      i = open + 1;
      continue;
    }
    const std::string_view body = source.substr(open + 1, close - open - 1);
    switch (ApplyTag(body, baseSize, s)) {
      case TagResult::NotATag:
        Append(out, source.substr(open, close - open + 1), s);
        i = close + 1;
        break;
      case TagResult::Applied:
        i = close + 1;
        break;
      case TagResult::LineBreak:
        Append(out, "\n", s);
        i = close + 1;
        break;
      case TagResult::NoParse: {
        const std::size_t end = FindNoCase(source, kNoParseEnd, close + 1);
        // Without an end tag the rest of the source is literal. With one, the text stops before it
        // and reading resumes after its last character.
        const std::size_t stop = end == std::string_view::npos ? source.size() : end;
        Append(out, source.substr(close + 1, stop - close - 1), s);
        i = end == std::string_view::npos ? source.size() : end + kNoParseEnd.size();
        break;
      }
    }
  }
}

std::string StripRichText(std::string_view source) {
  RichTextLayout layout;
  ParseRichText(source, 14, layout);
  // The move is needed because a member of a local is not moved on return by itself.
  return std::move(layout.plain);
}

const RichTextLayout& RichText::Layout() {
  // text and fontSize are public and can change without notice, so they are compared with the
  // values last parsed. The returned reference is to the member, which a later reparse rewrites in
  // place.
  if (!parsed_ || parsedSize_ != fontSize || parsedSource_ != text) {
    // A label being typed into grows by a character a frame: room for what
    // its text has reserved keeps each reparse from reallocating.
    // (A style change takes a tag of at least three characters, so there are
    // at most a third as many runs.)
    parsedSource_.reserve(text.capacity());
    layout_.plain.reserve(text.capacity());
    layout_.spans.reserve(text.capacity() / 3 + 1);
    ParseRichText(text, static_cast<float>(fontSize), layout_);
    parsedSource_ = text;
    parsedSize_ = fontSize;
    parsed_ = true;
  }
  return layout_;
}

}  // namespace platform
