#pragma once

#include <memory>
#include <string_view>

namespace tabby {

// A regular expression over UTF-8 text that counts and classes characters by
// Unicode: "{2,20}" counts code points and "\d" and "\w" take every script's
// digits and letters. Compiled once; matching is thread-safe.
class Regex {
public:
    // Throws std::invalid_argument with PCRE2's reason and the offset when
    // `pattern` is not a valid expression: patterns are the program's own.
    explicit Regex(std::string_view pattern);

    // Whether the expression matches somewhere in `text`; text that is not
    // valid UTF-8 matches nothing.
    bool Matches(std::string_view text) const;

private:
    struct Code;
    std::shared_ptr<const Code> _code;
};

}  // namespace tabby
