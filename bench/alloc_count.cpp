// Counting allocator for the whole bench binary: one thread-local increment per allocation.
#include "alloc_count.hpp"

#include <cstdlib>
#include <new>

namespace {
// Deletes never lower it, so a piece of work's cost is the difference between two readings on one
// thread.
thread_local std::uint64_t tAllocations = 0;
}  // namespace

std::uint64_t pustosh::bench::allocationsSoFar() { return tAllocations; }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++tAllocations;
    // malloc(0) may return null, which would throw here, so a zero-size request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++tAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both forms of new above take their memory from malloc, so every delete must release it with
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
