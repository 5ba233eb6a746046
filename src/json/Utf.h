#pragma once

#include <string>
#include <string_view>

namespace tabby {

// UTF-8 text to code points and back. A byte that does not start a well-formed
// sequence reads as U+FFFD and is passed over alone.
class Utf {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Decodes the code point at `pos` and moves `pos` past it; `pos` must be in range.
    static char32_t Next(std::string_view text, size_t& pos);
    static void Append(std::string& out, char32_t codePoint);
    // Writes the code point's up to four bytes at `out`; returns the end of them.
    static char* Put(char* out, char32_t codePoint);
    static std::string Encode(char32_t codePoint);
};

}  // namespace tabby
