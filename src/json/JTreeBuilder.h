#pragma once

#include <string_view>
#include <vector>

#include "json/JObject.h"
#include "json/JSlot.h"
#include "json/JToken.h"
#include "json/JsonReader.h"

namespace tabby {

class JArray;
class Lexer;

// Builds the token tree of the first top-level value of a text, without
// recursion, so that deeply nested text cannot exhaust the stack. It takes the
// lexer's tokens directly instead of going through JsonReader, which spends
// most of a parse on its general grammar machinery, but it accepts the same
// texts and fails with the same errors at the same points: like the reader it
// looks one token past what it has taken.
class JTreeBuilder {
public:
    // The tree of the first value of the text, or null when it holds no token.
    static JTokenPtr Parse(std::string_view text);

private:
    // The value that the lexer's current token starts; a new empty collection
    // for an opening bracket.
    static JSlot Value(Lexer& lexer);
    static JSlot Number(Lexer& lexer);
    // Stores the entries from `first` on into the collection and drops them from the list.
    static void Fill(JObject* object, std::vector<JObject::Member>& pending, size_t first);
    static void Fill(JArray* array, JSlotList& pending, size_t first);
};

}  // namespace tabby
