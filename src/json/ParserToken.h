#pragma once

#include <string>

namespace tabby {

// The reader's grammar symbols. Punctuation is represented by its character code,
// below FIRST_SYMBOL.
enum class ParserToken : int {
    None = 65536,
    Number,
    True,
    False,
    Null,
    CharSeq,
    Char,
    Text,
    Object,
    ObjectPrime,
    Pair,
    PairRest,
    Array,
    ArrayPrime,
    Value,
    ValueRest,
    String,
    End,
    Epsilon,
};

// The symbol's name ("Number"), or the decimal character code of a punctuation token ("93").
std::string ParserTokenName(ParserToken token);

}  // namespace tabby
