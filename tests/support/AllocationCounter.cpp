/*
 * Replaces the ordinary (not over-aligned) global operator new and delete, so that heap requests
 * pass through one malloc wrapper, which adds to an atomic counter while a flag is up. Starting
 * zeroes the counter and raises the flag; stopping lowers it and reads the total. Flag and counter
 * are process-wide, so allocations on other threads count too.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace testing_support {
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void StartCountingAllocations() {
  // Zeroed before the flag goes up, so the reset cannot wipe allocations of the new run.
  g_allocations = 0;
  g_counting = true;
}

long StopCountingAllocations() {
  g_counting = false;
  return g_allocations.load();
}

long AllocationsCounted() { return g_allocations.load(); }

// Out of line, so the compiler does not pair a new-expression with free() itself.
[[gnu::noinline]] void* CountedMalloc(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which operator new would take for failure and throw; asking for one
  // byte avoids that.
  return std::malloc(n ? n : 1);
}

[[gnu::noinline]] void CountedFree(void* p) { std::free(p); }

}  // namespace testing_support

using testing_support::CountedFree;
using testing_support::CountedMalloc;

void* operator new(std::size_t n) {
  if (void* p = CountedMalloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedMalloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedMalloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
