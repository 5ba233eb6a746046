/*
 * Keeps text and count in one block of the token pool, which Release destroys before giving back;
 * empty text takes none.
 */
#include "json/JName.h"

#include <new>

#include "json/TokenPool.h"

namespace tabby {

JName::JName(std::string_view text) {
    if (!text.empty()) {
        _shared = new (TokenPool::Allocate(sizeof(Shared))) Shared{std::string(text)};
    }
}

const std::string& JName::NoText() {
    static const std::string NONE;
    return NONE;
}

void JName::Release(Shared* shared) {
    shared->~Shared();
    TokenPool::Release(shared, sizeof(Shared));
}

}  // namespace tabby
