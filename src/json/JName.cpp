#include "json/JName.h"

#include <new>

#include "json/TokenPool.h"

namespace tabby {

constinit const std::string JName::NO_TEXT;

JName::JName(std::string_view text) {
    if (!text.empty()) {
        _shared = new (TokenPool::Allocate(sizeof(Shared))) Shared{std::string(text)};
    }
}

void JName::Release(Shared* shared) {
    shared->~Shared();
    TokenPool::Release(shared, sizeof(Shared));
}

}  // namespace tabby
