// A picture on a canvas: a named sprite tinted by a colour, drawn whole or
// filled part-way (loading and health bars).
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class Registry;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public Graphic {
 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Which edge or corner the fill grows from (0 left/bottom/first corner, counting on).
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Always within 0..1; callers may hand any value (a health of 250 fills the bar).
  float FillAmount() const;
  void SetFillAmount(float amount);
  void SetSprite(std::string name) { sprite = std::move(name); }

 private:
  friend void RegisterUiTypes(Registry&);
  float fillAmount_ = 1;
};

}  // namespace platform
