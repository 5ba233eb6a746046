/*
 * Puts the index, the count and the name into one message when constructed, and the base gets the
 * finished text.
 */
#include "json/JIndexOutOfRangeException.h"

namespace tabby {

JIndexOutOfRangeException::JIndexOutOfRangeException(long long index, int count,
                                                     std::string_view name)
    : JsonException("Index " + std::to_string(index) + " out of array range! (count=" +
                    std::to_string(count) + ",name=\"" + std::string(name) + "\")") {}

}  // namespace tabby
