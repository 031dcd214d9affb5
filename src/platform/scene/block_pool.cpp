#include "platform/scene/block_pool.hpp"

#include <array>
#include <mutex>

namespace pustosh::pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;  // taken from the global allocator at a time

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    std::size_t inUse = 0;
};
thread_local Lists tLists;

// Every chunk ever taken, kept for the life of the process: a block released on another thread
// than the one that carved it stays valid, and nothing the lists hold looks like a leak.
std::mutex gChunksMutex;
std::vector<void*>& chunks() {
    static auto* all = new std::vector<void*>();
    return *all;
}

std::size_t classOf(std::size_t n) { return n == 0 ? 0 : (n - 1) / kGrain; }

// Cuts a new chunk into blocks of class k, linked in address order.
FreeBlock* refill(std::size_t k) {
    const std::size_t size = (k + 1) * kGrain;
    const std::size_t count = kChunkBytes / size;
    auto* chunk = static_cast<unsigned char*>(::operator new(count * size));
    {
        std::lock_guard lock(gChunksMutex);
        chunks().push_back(chunk);
    }
    FreeBlock* first = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * size);
        b->next = first;
        first = b;
    }
    return first;
}

}  // namespace

bool pooling() { return kPooling; }

void* allocate(std::size_t n) {
    if (!kPooling || n > kLargest) return ::operator new(n);
    Lists& l = tLists;
    FreeBlock*& head = l.head[classOf(n)];
    if (!head) head = refill(classOf(n));
    FreeBlock* b = head;
    head = b->next;
    ++l.inUse;
    return b;
}

void release(void* p, std::size_t n) noexcept {
    if (!p) return;
    if (!kPooling || n > kLargest) {
        ::operator delete(p);
        return;
    }
    Lists& l = tLists;
    auto* b = static_cast<FreeBlock*>(p);
    FreeBlock*& head = l.head[classOf(n)];
    b->next = head;
    head = b;
    --l.inUse;
}

std::size_t blocksInUse() { return tLists.inUse; }

}  // namespace pustosh::pool
