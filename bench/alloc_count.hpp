#pragma once
// Heap allocations made on the calling thread so far. The whole bench binary replaces the global
// operator new with a counting one (alloc_count.cpp), so any benchmark can report how many
// allocations a piece of work makes.
#include <cstdint>

namespace pustosh::bench {
std::uint64_t allocationsSoFar();
}  // namespace pustosh::bench
