#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabby {

// Looks at a JSON text from the outside, before any tree is made of it, for what
// the game cannot take in safely whatever the JSON reader does with it: a text
// too long, nesting too deep (trees that deep overflow the stack when they are
// merged, printed or freed), and numbers that neither a 64-bit integer nor a
// double holds (the reader takes them for 0). Strings ("..." and '...') and
// comments (// and /* */) are skipped as the reader skips them.
class JsonTextCheck {
public:
    // Empty when the text is within the bounds; otherwise what is wrong, as
    // "nests deeper than 64 levels (line 3)" or "the number 1e400 (line 2) is out of range".
    static std::string Fault(std::string_view text, size_t maxBytes, int maxDepth);
};

}  // namespace tabby
