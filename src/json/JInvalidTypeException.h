#pragma once

#include <string>
#include <string_view>

#include "json/JType.h"
#include "json/JsonException.h"

namespace tabby {

// A token asked for something its kind cannot give, or a value that has no token kind.
class JInvalidTypeException : public JsonException {
public:
    explicit JInvalidTypeException(const std::string& message) : JsonException(message) {}
    // "Try to do {operation}() on {type} token! (name="{name}")".
    JInvalidTypeException(std::string_view operation, JType type, std::string_view name);
};

}  // namespace tabby
