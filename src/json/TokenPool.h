#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace tabby {

// Memory for the tokens and small entry lists of parsed trees, made and dropped by the
// thousand: blocks up to MAX_BLOCK bytes come from per-thread free lists fed
// from large slabs instead of one trip through the general heap per token.
// Slabs are kept for reuse for the life of the process.
class TokenPool {
public:
    static constexpr size_t MAX_BLOCK = 1024;

    // Inline, so that a token's size, known where it is made, picks its list
    // without a call.
    static void* Allocate(size_t bytes) {
        if (!POOLED || bytes == 0 || bytes > MAX_BLOCK) {
            return ::operator new(bytes);
        }
        size_t sizeClass = ClassOf(bytes);
        if (FreeBlock* block = lists.free[sizeClass]) {
            lists.free[sizeClass] = block->next;
            // Freed blocks are mostly out of the cache by the time they are reused:
            // the next allocation of this size reads the new head, so fetch it now,
            // while the caller works on this block.
            __builtin_prefetch(block->next);
            return block;
        }
        return Carve((sizeClass + 1) * GRANULE);
    }
    static void Release(void* block, size_t bytes) {
        if (!POOLED || bytes == 0 || bytes > MAX_BLOCK) {
            ::operator delete(block);
            return;
        }
        size_t sizeClass = ClassOf(bytes);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = lists.free[sizeClass];
        lists.free[sizeClass] = freed;
    }

private:
    static constexpr size_t GRANULE = 16;
    static constexpr size_t CLASSES = MAX_BLOCK / GRANULE;
    // Under AddressSanitizer every token gets its own heap block, so that misuse
    // of a freed token is still caught.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool POOLED = false;
#else
    static constexpr bool POOLED = true;
#endif

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Lists {
        FreeBlock* free[CLASSES];
        char* slab;
        size_t slabLeft;
    };
    static thread_local constinit inline Lists lists{};

    static size_t ClassOf(size_t bytes) { return (bytes - 1) / GRANULE; }
    // A new block from the slab. Kept out of Allocate, so that taking a freed
    // block, by far the most common case, does not pay for this one's registers.
    [[gnu::noinline]] static void* Carve(size_t size);
};

template <class T>
class TokenAllocator {
public:
    using value_type = T;

    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}

    T* allocate(size_t count) { return static_cast<T*>(TokenPool::Allocate(count * sizeof(T))); }
    void deallocate(T* block, size_t count) { TokenPool::Release(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};

// A new token of type T in pooled memory.
template <class T, class... Args>
std::shared_ptr<T> NewToken(Args&&... args) {
    return std::allocate_shared<T>(TokenAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace tabby
