/*
 * Builds the message from the operation, the type's name and the token's name before the base is
 * constructed.
 */
#include "json/JInvalidTypeException.h"

namespace tabby {

JInvalidTypeException::JInvalidTypeException(std::string_view operation, JType type,
                                             std::string_view name)
    : JsonException("Try to do " + std::string(operation) + "() on " + JTypeName(type) +
                    " token! (name=\"" + std::string(name) + "\")") {}

}  // namespace tabby
