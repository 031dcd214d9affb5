#include "platform/scene/block_pool.hpp"

#include <array>
#include <cstdint>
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

// Per size: the released blocks, then the untouched rest of the last chunk (cut off as needed,
// so a new chunk is not walked through before its first block is used).
struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    std::array<unsigned char*, kClasses> fresh{}, freshEnd{};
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

// A block of class k from the untouched part of its chunk, taking a new chunk when that is used up.
void* fresh(Lists& l, std::size_t k) {
    const std::size_t size = (k + 1) * kGrain;
    if (l.fresh[k] == l.freshEnd[k]) {
        const std::size_t bytes = kChunkBytes / size * size;
        // Blocks of whole cache lines start on a line: a record laid out by lines keeps to them.
        const std::size_t lead = size % kLine == 0 ? kLine - kGrain : 0;
        auto* chunk = static_cast<unsigned char*>(::operator new(bytes + lead));
        {
            std::lock_guard lock(gChunksMutex);
            chunks().push_back(chunk);
        }
        unsigned char* first = chunk;
        if (lead) first += (kLine - reinterpret_cast<std::uintptr_t>(chunk) % kLine) % kLine;
        l.fresh[k] = first;
        l.freshEnd[k] = first + bytes;
    }
    void* b = l.fresh[k];
    l.fresh[k] += size;
    return b;
}

}  // namespace

bool pooling() { return kPooling; }

void* allocate(std::size_t n) {
    if (!kPooling || n > kLargest) return ::operator new(n);
    Lists& l = tLists;
    const std::size_t k = classOf(n);
    ++l.inUse;
    if (FreeBlock* b = l.head[k]) {
        l.head[k] = b->next;
        return b;
    }
    return fresh(l, k);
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
