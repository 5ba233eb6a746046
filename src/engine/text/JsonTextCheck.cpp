/*
 * Scans a JSON text once without building anything, keeping only a position, a line number and a
 * nesting depth. The first character of each token picks the branch that consumes it, so brackets
 * and digits inside strings, comments and words are not taken for structure or numbers. The scan
 * stops at the first fault and describes it; the length is tested before the scan begins.
 */
#include "engine/text/JsonTextCheck.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tabby {

namespace {

// Takes signs and exponent letters anywhere in the run, since this only finds where a literal ends
// and does not check its grammar.
bool IsNumberChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' ||
           c == 'e' || c == 'E';
}

// Whether a number literal reads as what it says: an integer within 64 bits, or
// a real number that does not overflow a double (one too small to tell from 0
// is 0 rightly).
bool InRange(std::string_view literal) {
    std::string text(literal);
    bool real = text.find_first_of(".eE") != std::string::npos;
    if (!real) {
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // A leading "+" is no integer text of from_chars; such a literal is bad JSON anyway.
        return error != std::errc::result_out_of_range;
    }
    // strtod sets errno on failure but does not clear it on success, so an old ERANGE would
    // otherwise count against this literal.
    errno = 0;
    double value = std::strtod(text.c_str(), nullptr);
    // ERANGE alone is not enough: "1e-400" may set it too, but only overflow, as in "1e400", gives
    // infinity.
    return !(errno == ERANGE && std::isinf(value));
}

}  // namespace

std::string JsonTextCheck::Fault(std::string_view text, size_t maxBytes, int maxDepth) {
    if (text.size() > maxBytes) {
        return "is " + std::to_string(text.size()) + " bytes long, more than the " +
               std::to_string(maxBytes) + " allowed";
    }
    int depth = 0;
    int line = 1;
    size_t i = 0;
    // Captures line by reference, so the message names the line reached when it is called.
    auto where = [&line] { return " (line " + std::to_string(line) + ")"; };
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\') {
                    // Steps over the escaped character, so that \" does not end the string.
                    ++i;
                } else if (text[i] == '\n') {
                    ++line;
                }
            }
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops on the newline itself, which the first branch then counts.
            i = text.find('\n', i);
            i = i == std::string_view::npos ? text.size() : i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            end = end == std::string_view::npos ? text.size() : end + 2;
            for (; i < end; ++i) {
                line += text[i] == '\n' ? 1 : 0;
            }
        } else if (c == '[' || c == '{') {
            // The bound is inclusive: with maxDepth 64 the 65th open bracket is the fault.
            if (++depth > maxDepth) {
                return "nests deeper than " + std::to_string(maxDepth) + " levels" + where();
            }
            ++i;
        } else if (c == ']' || c == '}') {
            --depth;
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            size_t start = i;
            while (i < text.size() && IsNumberChar(text[i])) {
                ++i;
            }
            std::string_view literal = text.substr(start, i - start);
            if (!InRange(literal)) {
                return "the number " + std::string(literal) + where() + " is out of range";
            }
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            // A word (true, an unquoted name): its digits are no number.
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) ||
                                       text[i] == '_' || text[i] == '$')) {
                ++i;
            }
        } else {
            ++i;
        }
    }
    return {};
}

}  // namespace tabby
