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

    // A collection being read, with the entries read for it so far. It gets
    // them at its end, in one go. A level of nesting keeps its lists, with the
    // room of the largest collection read there, for the next one.
    struct Open {
        JCollection* collection = nullptr;
        bool object = false;
        JObject::MemberList members;
        JSlotList elements;
        // The keys of the last object read at this level, by place.
        std::vector<JName> keys;
        // How many of the first keys are known to differ from one another, and
        // whether the object being read has taken every key from them so far:
        // then its keys need no check for repeats.
        size_t distinctKeys = 0;
        bool keysReused = true;
    };
    // Hands the collection its entries.
    static void Close(Open& open);
    // The name of the key that the object being read at this level has next.
    static JName Key(Open& open, std::string_view text);
};

}  // namespace tabby
