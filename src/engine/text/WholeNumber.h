#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tabby {

// Whole numbers in texts that the program wrote itself (file names, stored
// seconds): decimal digits after an optional minus, with nothing around them.
class WholeNumber {
public:
    // None for any other text and for a number beyond 64 bits.
    static std::optional<int64_t> Parse(std::string_view text);
};

}  // namespace tabby
