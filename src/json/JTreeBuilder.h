#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/JToken.h"

namespace tabby {

class JObject;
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
    // A member read but not yet stored.
    struct Pending {
        std::string name;
        JTokenPtr token;
    };

    static JTokenPtr Scalar(JsonReader& reader);
    // Stores the members from `first` on into the object and drops them from the list.
    static void Fill(JObject* object, std::vector<Pending>& pending, size_t first);
};

}  // namespace tabby
