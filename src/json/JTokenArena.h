#pragma once

#include <cstddef>
#include <cstdint>

namespace tabby {

// Memory for the tokens made from one parsed document: a read of a whole tree
// makes one for every value, and taking each from the general heap, and
// giving each back, would cost more than the parse. The tokens are laid out one
// after another in a few large chunks, and the chunks go back all at once when
// the document and the last of its tokens are gone. A token keeps the arena
// alive on its own, so a member kept after its tree is freed stays valid.
// Like its tree, an arena is used by one thread at a time, tokens kept from
// it included: neither allocation nor the count of its users is locked, since
// an atomic count would cost a read of a whole tree more than its parse.
class JTokenArena {
public:
    // A new arena with one user, which lives in its first chunk: that has
    // room for `firstBytes` more than usual, so that a small document can
    // take all it needs from the one block.
    static JTokenArena* Create(size_t firstBytes = 0);
    JTokenArena(const JTokenArena&) = delete;
    JTokenArena& operator=(const JTokenArena&) = delete;

    void Retain() { ++_users; }
    // Frees the arena when this was the last user.
    void Release() {
        if (--_users == 0) {
            Destroy();
        }
    }
    void* Allocate(size_t bytes, size_t alignment) {
        auto at = (reinterpret_cast<uintptr_t>(_next) + alignment - 1) & ~(alignment - 1);
        if (at + bytes > reinterpret_cast<uintptr_t>(_end)) {
            return AllocateInNewChunk(bytes, alignment);
        }
        _next = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }

private:
    struct Chunk {
        Chunk* previous;
        size_t size;
    };

    JTokenArena() = default;
    ~JTokenArena() = default;
    void Destroy();
    void* AllocateInNewChunk(size_t bytes, size_t alignment);

    Chunk* _last = nullptr;
    char* _next = nullptr;
    char* _end = nullptr;
    size_t _users = 1;
};

// Places the blocks of std::allocate_shared, and the entry lists of the
// collections made from a document, in its arena; each block keeps the arena
// alive until it is given back. Without an arena, blocks come from the heap.
template <class T>
class JArenaAllocator {
public:
    using value_type = T;

    JArenaAllocator() = default;
    explicit JArenaAllocator(JTokenArena* arena) : _arena(arena) {}
    template <class U>
    JArenaAllocator(const JArenaAllocator<U>& other) : _arena(other.Arena()) {}

    T* allocate(size_t count) {
        if (_arena == nullptr) {
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        _arena->Retain();
        return static_cast<T*>(_arena->Allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, size_t) {
        if (_arena == nullptr) {
            ::operator delete(block);
        } else {
            _arena->Release();
        }
    }

    JTokenArena* Arena() const { return _arena; }
    template <class U>
    bool operator==(const JArenaAllocator<U>& other) const {
        return _arena == other.Arena();
    }

private:
    JTokenArena* _arena = nullptr;
};

}  // namespace tabby
