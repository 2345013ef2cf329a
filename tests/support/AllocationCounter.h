// Counts heap allocations for the tests and benchmarks that show steady play
// allocates nothing. Linking the counter replaces the global allocation
// functions of that program (the tests named *Allocation*, and the benchmarks).
#pragma once

#include <cstddef>

namespace testing_support {

// Starts counting from zero.
void StartCountingAllocations();
// Stops and returns the allocations made since the start.
long StopCountingAllocations();
// The allocations counted so far (counting or not).
long AllocationsCounted();

// An allocator that counts the same way, for libraries with their own hooks.
void* CountedMalloc(std::size_t size);
void CountedFree(void* p);

}  // namespace testing_support
