/*
 * Maps each token kind to a fixed name in static storage, which callers must not free.
 */
#include "json/JType.h"

namespace tabby {

const char* JTypeName(JType type) {
    switch (type) {
        case JType::None:
            return "None";
        case JType::Null:
            return "Null";
        case JType::Bool:
            return "Bool";
        case JType::Number:
            return "Number";
        case JType::String:
            return "String";
        case JType::Object:
            return "Object";
        case JType::Array:
            return "Array";
    }
    // Reached only by a value outside the enumerators, such as a cast 7.
    return "None";
}

}  // namespace tabby
