/*
 * Compiles a pattern once with PCRE2 and keeps the result in shared, read-only ownership, so
 * copies of a Regex use one compiled expression. A match brings its own scratch data, which is why
 * concurrent calls do not disturb each other.
 */
#include "engine/text/Regex.h"

// Must come before the header, which uses it to choose the 8-bit functions and types.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <stdexcept>
#include <string>

namespace tabby {

struct Regex::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

Regex::Regex(std::string_view pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    if (code == nullptr) {
        std::array<PCRE2_UCHAR, 256> reason{};
        pcre2_get_error_message(error, reason.data(), reason.size());
        throw std::invalid_argument(
            "Regex: " + std::string(reinterpret_cast<char*>(reason.data())) + " at offset " +
            std::to_string(offset) + " of " + std::string(pattern));
    }
    auto compiled = std::make_shared<Code>();
    compiled->code = code;
    _code = std::move(compiled);
}

bool Regex::Matches(std::string_view text) const {
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(_code->code, nullptr);
    // An empty view may have no data at all; PCRE2 wants a subject either way.
    const char* subject = text.empty() ? "" : text.data();
    int result = pcre2_match(_code->code, reinterpret_cast<PCRE2_SPTR>(subject), text.size(), 0, 0,
                             match, nullptr);
    pcre2_match_data_free(match);
    // No match and errors such as invalid UTF-8 are negative codes, so both give false.
    return result >= 0;
}

}  // namespace tabby
