#pragma once
// Free lists of small memory blocks by size, for what the fight makes and removes by the thousand
// (scene objects, components, their life tokens, the physics world's records, the short lists they
// keep). A released block goes to the front of its size's list and is the next one handed out, so
// a new shot lands in memory the last removed one left warm. Memory taken by the lists stays with
// them for the life of the process (it is reused, never given back). The lists are per thread.
//
// Builds with the address sanitizer hand every block straight to the global allocator instead, so
// the sanitizer still sees each object's life on its own.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace pustosh::pool {

// Blocks come in steps of kGrain bytes up to kLargest; larger requests go to the global allocator.
inline constexpr std::size_t kGrain = 16;
inline constexpr std::size_t kLargest = 1024;

// Whether blocks are really pooled in this build (false under the address sanitizer).
bool pooling();

// A cache line. Blocks of a size of whole lines start on a line (where blocks are pooled).
inline constexpr std::size_t kLine = 64;

// A block of at least n bytes, aligned to kGrain (as the global allocator aligns).
void* allocate(std::size_t n);
// Gives back a block from allocate(n), with the same n.
void release(void* p, std::size_t n) noexcept;

// Blocks handed out and not yet given back on this thread (for tests and benchmarks).
std::size_t blocksInUse();

// Class-level allocation through the pool: a class deriving from this is made and deleted in
// pooled blocks, also by make_unique and unique_ptr (sized delete names the class's true size
// through a virtual destructor).
struct Pooled {
    static void* operator new(std::size_t n) { return allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { release(p, n); }
};

// Standard allocator over the pool, for containers and shared_ptr control blocks.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= kGrain, "pooled blocks are aligned to kGrain");
        return static_cast<T*>(pool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { pool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

// A vector whose storage comes from the pool.
template <class T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace pustosh::pool
