// How a foot's step sounds are heard; the value is the audio source's
// spatial blend (0 flat, 1 fully positional).
#pragma once

namespace character {

enum class SoundType { TwoDimensionSound = 0, ThreeDimensionSound = 1 };

}  // namespace character
