/*
 * Builds the JSON error messages: the token and character constructors place their argument in a
 * fixed sentence and delegate to the text constructor, which stores the message and the inner
 * exception.
 */
#include "json/JsonException.h"

#include "json/Utf.h"

namespace tabby {

JsonException::JsonException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), _inner(std::move(inner)) {}

JsonException::JsonException(ParserToken token, std::exception_ptr inner)
    : JsonException("Invalid token '" + ParserTokenName(token) + "' in input string",
                    std::move(inner)) {}

JsonException::JsonException(char32_t character, std::exception_ptr inner)
    : JsonException("Invalid character '" + Utf::Encode(character) + "' in input string",
                    std::move(inner)) {}

}  // namespace tabby
