/*
 * Turns a grammar symbol or punctuation code into text by its distance from None.
 */
#include "json/ParserToken.h"

#include <array>

namespace tabby {

std::string ParserTokenName(ParserToken token) {
    // Must keep the enum's order, one name for each symbol: True is None + 2 and reads slot 2.
    static constexpr std::array<const char*, 19> NAMES = {
        "None",  "Number",    "True",        "False", "Null",     "CharSeq", "Char",
        "Text",  "Object",    "ObjectPrime", "Pair",  "PairRest", "Array",   "ArrayPrime",
        "Value", "ValueRest", "String",      "End",   "Epsilon"};
    int code = static_cast<int>(token);
    int index = code - static_cast<int>(ParserToken::None);
    if (index >= 0 && index < static_cast<int>(NAMES.size())) {
        return NAMES[static_cast<size_t>(index)];
    }
    return std::to_string(code);
}

}  // namespace tabby
