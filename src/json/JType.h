#pragma once

#include <cstdint>
#include <string>

namespace tabby {

// The kind of a token.
enum class JType : int32_t {
    None = 0,
    Null = 1,
    Bool = 2,
    Number = 3,
    String = 4,
    Object = 5,
    Array = 6,
};

// "None", "Null", "Bool", "Number", "String", "Object" or "Array".
const char* JTypeName(JType type);

}  // namespace tabby
