#pragma once

#include <string>
#include <string_view>

#include "json/JsonException.h"

namespace tabby {

// An array index outside 0 to Count - 1.
class JIndexOutOfRangeException : public JsonException {
public:
    explicit JIndexOutOfRangeException(const std::string& message) : JsonException(message) {}
    // "Index {index} out of array range! (count={count},name="{name}")".
    JIndexOutOfRangeException(long long index, int count, std::string_view name);
};

}  // namespace tabby
