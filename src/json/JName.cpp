/*
 * Makes and frees the shared text behind a name, on the heap or in an arena that each such name
 * keeps alive.
 */
#include "json/JName.h"

#include <new>

namespace tabby {

JName::JName(std::string_view text) {
    if (!text.empty()) {
        _shared = new Shared{std::string(text)};
    }
}

JName::JName(std::string_view text, JTokenArena* arena) {
    if (!text.empty()) {
        arena->Retain();
        void* block = arena->Allocate(sizeof(Shared), alignof(Shared));
        _shared = new (block) Shared{std::string(text), 1, arena};
    }
}

const std::string& JName::NoText() {
    static const std::string NONE;
    return NONE;
}

void JName::Release(Shared* shared) {
    JTokenArena* arena = shared->arena;
    if (arena == nullptr) {
        delete shared;
        return;
    }
    // The destructor frees what the string itself allocated. The arena is released last, as that
    // may free this block.
    shared->~Shared();
    arena->Release();
}

}  // namespace tabby
