#include "json/TokenPool.h"

#include <mutex>
#include <vector>

namespace tabby {

namespace {

constexpr size_t GRANULE = 16;
constexpr size_t CLASSES = TokenPool::MAX_BLOCK / GRANULE;
constexpr size_t SLAB_BYTES = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Every slab ever made stays reachable until the process ends: a block may
// outlive the thread that carved it and be freed into another thread's lists.
class Slabs {
public:
    char* Take() {
        std::lock_guard lock(_mutex);
        _slabs.push_back(std::make_unique_for_overwrite<char[]>(SLAB_BYTES));
        return _slabs.back().get();
    }

private:
    std::mutex _mutex;
    std::vector<std::unique_ptr<char[]>> _slabs;
};

Slabs& AllSlabs() {
    static Slabs slabs;
    return slabs;
}

struct ThreadPool {
    FreeBlock* free[CLASSES];
    char* slab;
    size_t slabLeft;
};

thread_local constinit ThreadPool pool{};

size_t ClassOf(size_t bytes) {
    return (bytes - 1) / GRANULE;
}

// A new block from the slab. Kept out of Allocate, so that taking a freed
// block, by far the most common case, does not pay for this one's registers.
[[gnu::noinline]] void* Carve(size_t size) {
    if (pool.slabLeft < size) {
        pool.slab = AllSlabs().Take();
        pool.slabLeft = SLAB_BYTES;
    }
    void* block = pool.slab;
    pool.slab += size;
    pool.slabLeft -= size;
    return block;
}

}  // namespace

// Under AddressSanitizer every token gets its own heap block, so that misuse
// of a freed token is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif

void* TokenPool::Allocate(size_t bytes) {
    if (!POOLED || bytes == 0 || bytes > MAX_BLOCK) {
        return ::operator new(bytes);
    }
    size_t sizeClass = ClassOf(bytes);
    if (FreeBlock* block = pool.free[sizeClass]) {
        pool.free[sizeClass] = block->next;
        // Freed blocks are mostly out of the cache by the time they are reused:
        // the next allocation of this size reads the new head, so fetch it now,
        // while the caller works on this block.
        __builtin_prefetch(block->next);
        return block;
    }
    return Carve((sizeClass + 1) * GRANULE);
}

void TokenPool::Release(void* block, size_t bytes) {
    if (!POOLED || bytes == 0 || bytes > MAX_BLOCK) {
        ::operator delete(block);
        return;
    }
    size_t sizeClass = ClassOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[sizeClass];
    pool.free[sizeClass] = freed;
}

}  // namespace tabby
