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

    static void* Allocate(size_t bytes);
    static void Release(void* block, size_t bytes);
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
