// A value between a minimum and a maximum shown as a bar (a loading bar, a
// volume setting). The value read back is always within the range, and a
// whole number when wholeNumbers is set.
#pragma once

#include "platform/events/EventList.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Registry;

enum class SliderDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

class Slider final : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  // Runs after every change of the value made through SetValue or a touch;
  // listeners read Value().
  EventList onValueChanged;

  float Value() const { return Constrain(value_); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value) { value_ = Constrain(value); }
  // Where the value lies between minimum (0) and maximum (1).
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

 protected:
  // A touch moves the value to the touched point along the bar.
  void OnClick(Vec2 where) override;

 private:
  friend void RegisterUiTypes(Registry&);
  float Constrain(float value) const;
  float value_ = 0;
};

}  // namespace platform
