#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/text/JsonTextCheck.h"

namespace tabby {

// The bounds on a service's answer and on what the game keeps of one on disk.
// The answers are small objects nested a few levels; a text beyond the bounds
// is refused before it is parsed, stored or merged, since a tree nested
// thousands of levels overflows the stack when it is merged, printed or freed,
// at every start once it is kept.
class ServerAnswer {
public:
    static constexpr size_t MAX_BYTES = 1u << 20;
    static constexpr int MAX_DEPTH = 64;

    // Empty when the text is within the bounds; otherwise what is wrong.
    static std::string Fault(std::string_view text) {
        return JsonTextCheck::Fault(text, MAX_BYTES, MAX_DEPTH);
    }
};

}  // namespace tabby
