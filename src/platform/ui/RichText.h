// A text label whose words carry style tags: <b>, <i>, <u>, <s>,
// <color=#rrggbb> (or #rgb, #rrggbbaa, a quoted or plain colour name),
// <size=N> (pixels, N%, Nem, or +N/-N relative to the label's size),
// <br> for a line break and <noparse>…</noparse> for literal text. Anything
// else between angle brackets is shown as written, as is a tag with a value
// that cannot be read, and a '<' without a closing '>'. Tag names are read
// without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Text.h"

namespace platform {

// One run of plain text drawn in one style; byte offsets into the plain text.
struct RichSpan {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool hasColor = false;  // otherwise the label's colour
  Vec4 color{1, 1, 1, 1};
  float size = 0;  // font size in pixels; 0: the label's own size
};

struct RichTextLayout {
  std::string plain;
  std::vector<RichSpan> spans;  // in order, covering `plain` without gaps
};

// Fills `out` (reusing its buffers). `baseSize` resolves relative sizes.
void ParseRichText(std::string_view source, float baseSize, RichTextLayout& out);
// The text a reader sees: every tag removed, <br> turned into a line break.
std::string StripRichText(std::string_view source);

class RichText final : public Text {
 public:
  std::string PlainText() const { return StripRichText(text); }
  // Parsed again only after the text or the font size changed, so drawing it
  // every frame costs no allocation.
  const RichTextLayout& Layout();

 private:
  RichTextLayout layout_;
  std::string parsedSource_;
  int parsedSize_ = 0;
  bool parsed_ = false;
};

}  // namespace platform
