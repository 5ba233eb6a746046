#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "json/JTokenArena.h"

namespace tabby {

// A member name held by reference: an object's key and the Name of the token
// filed under it are one string, so naming a token copies no text, and a
// token that leaves its object, or outlives it, keeps its name. The objects
// of one parsed array mostly repeat the same keys, and the parse hands them
// all the same names. The count is not atomic: names are shared only within
// one tree, which belongs to one thread at a time; a copy of a tree makes
// names of its own. The names of a parsed text live in the memory of its
// tokens, which each of them keeps alive: a read of a small message would
// otherwise spend much of its time on the heap, a block for every key.
class JName {
public:
    // No name.
    JName() = default;
    explicit JName(std::string_view text);
    // A name in `arena`.
    JName(std::string_view text, JTokenArena* arena);
    JName(const JName& other) noexcept : _shared(other._shared) {
        if (_shared != nullptr) {
            ++_shared->references;
        }
    }
    JName(JName&& other) noexcept : _shared(std::exchange(other._shared, nullptr)) {}
    JName& operator=(JName other) noexcept {
        std::swap(_shared, other._shared);
        return *this;
    }
    ~JName() {
        if (_shared != nullptr && --_shared->references == 0) {
            Release(_shared);
        }
    }

    // Empty when there is no name.
    const std::string& Text() const { return _shared != nullptr ? _shared->text : NoText(); }
    bool IsEmpty() const { return _shared == nullptr; }

private:
    struct Shared {
        std::string text;
        uint32_t references = 1;
        // Null for a name of the general heap.
        JTokenArena* arena = nullptr;
    };
    static void Release(Shared* shared);
    static const std::string& NoText();

    Shared* _shared = nullptr;
};

}  // namespace tabby
