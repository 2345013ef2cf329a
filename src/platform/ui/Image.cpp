/*
 * Keeps the fill amount within 0..1 on both write and read, with NaN as 0.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace platform {

float Image::FillAmount() const { return std::isnan(fillAmount_) ? 0.0f : Clamp01(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

}  // namespace platform
