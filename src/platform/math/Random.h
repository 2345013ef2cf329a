// The one global random generator (PCG32), seeded from --seed or the clock.
// Bit-identical on every platform, so seeded runs repeat exactly.
#pragma once

#include <cstdint>

namespace platform {

void SeedRandom(std::uint64_t seed);
std::uint32_t RandomBits();
// Integer in [lo, hiExclusive); lo when the range is empty.
int RandomRange(int lo, int hiExclusive);
// Float in [lo, hi], both ends included.
float RandomRange(float lo, float hi);
// Float in [0, 1], both ends included.
float RandomValue();

// A well-mixed 32-bit hash, for seeds and procedural patterns.
std::uint32_t HashBits(std::uint32_t x);

}  // namespace platform
