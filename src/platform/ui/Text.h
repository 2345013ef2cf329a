// A text label on a canvas. Its words are taken as they stand; RichText
// reads style tags out of them.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
 public:
  // Labels let touches through unless content says otherwise: a caption over
  // a button must not take the button's clicks.
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  bool wrap = true;

  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace platform
