#pragma once

#include <string_view>

#include "json/JToken.h"

namespace tabby {

class JsonReader;

// Builds the token tree of the reader's first top-level value, without
// recursion, so that deeply nested text cannot exhaust the stack.
class JTreeBuilder {
public:
    // The tree of the first value of the text, or null when it holds no token.
    static JTokenPtr Parse(std::string_view text);
    // The tree that starts at the reader's current token; null when that token
    // starts no value.
    static JTokenPtr Build(JsonReader& reader);

private:
    static JTokenPtr Scalar(JsonReader& reader);
};

}  // namespace tabby
