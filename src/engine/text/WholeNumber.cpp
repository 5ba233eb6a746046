/*
 * Parses with from_chars, which takes no leading space or plus sign, and accepts the result only
 * if it used the whole text.
 */
#include "engine/text/WholeNumber.h"

#include <charconv>
#include <system_error>

namespace tabby {

std::optional<int64_t> WholeNumber::Parse(std::string_view text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tabby
