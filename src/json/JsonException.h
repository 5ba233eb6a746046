#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "json/ParserToken.h"

namespace tabby {

// The error of the JSON library: bad text, a misused writer, a failed mapping.
// The token errors derive from it.
class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message, std::exception_ptr inner = nullptr);
    // "Invalid token '{0}' in input string" for a grammar symbol the parser cannot take.
    explicit JsonException(ParserToken token, std::exception_ptr inner = nullptr);
    // "Invalid character '{0}' in input string" for a code point the lexer cannot take.
    explicit JsonException(char32_t character, std::exception_ptr inner = nullptr);

    // The error that caused this one, if any.
    std::exception_ptr InnerException() const { return _inner; }

private:
    std::exception_ptr _inner;
};

}  // namespace tabby
