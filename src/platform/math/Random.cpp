/*
 * Draws random numbers from one global generator state, which SeedRandom sets and each draw
 * advances. Results therefore depend on the order of calls: one extra draw shifts everything after
 * it. HashBits uses no state.
 */
#include "platform/math/Random.h"

namespace platform {

std::uint32_t HashBits(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
namespace {
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;
  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot. The mask turns a left shift of 32, undefined for 32 bits, into 0 when
    // rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};
Pcg32 g_rng;
}  // namespace

void SeedRandom(std::uint64_t seed) {
  g_rng.state = 0;
  // The increment must be odd for the generator to reach its full period.
  g_rng.inc = (seed << 1u) | 1u;
  g_rng.Next();
  g_rng.state += seed;
  g_rng.Next();
}

std::uint32_t RandomBits() { return g_rng.Next(); }

int RandomRange(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
  // Lemire's unbiased bounded draw.
  std::uint64_t m = static_cast<std::uint64_t>(g_rng.Next()) * span;
  auto low = static_cast<std::uint32_t>(m);
  // The high half of m is the result; the low half decides on a redraw. For a span of 6 the
  // threshold is 4, so low halves 0 to 3 are drawn again.
  if (low < span) {
    const auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<std::uint64_t>(g_rng.Next()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(lo + static_cast<std::int64_t>(m >> 32));
}

float RandomValue() {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  return static_cast<float>(g_rng.Next() >> 8) / 16777215.0f;
}

float RandomRange(float lo, float hi) { return lo + (hi - lo) * RandomValue(); }

}  // namespace platform
