/*
 * Turns plain C++ values into the tokens that collections store. Each constructor fills `_token`
 * with the matching class, or leaves it empty for an absent value. Take then resolves the empty
 * case to a JNull.
 */
#include "json/JTokenArg.h"

#include "json/JBool.h"
#include "json/JNull.h"
#include "json/JNumber.h"
#include "json/JString.h"

namespace tabby {

JTokenArg::JTokenArg(bool value) : _token(std::make_shared<JBool>(value)) {}

JTokenArg::JTokenArg(float value) : _token(std::make_shared<JFloat>(value)) {}

JTokenArg::JTokenArg(double value) : _token(std::make_shared<JDouble>(value)) {}

JTokenArg::JTokenArg(std::string value) : _token(std::make_shared<JString>(std::move(value))) {}

JTokenArg::JTokenArg(std::string_view value)
    : _token(std::make_shared<JString>(std::string(value))) {}

// Null must be caught first, since a std::string cannot be built from a null pointer.
JTokenArg::JTokenArg(const char* value) {
    if (value != nullptr) {
        _token = std::make_shared<JString>(value);
    }
}

void JTokenArg::SetInt(int32_t value) {
    _token = std::make_shared<JInt>(value);
}

void JTokenArg::SetLong(int64_t value) {
    _token = std::make_shared<JLong>(value);
}

// Moves the token out, so a second call on the same argument would give a JNull.
JTokenPtr JTokenArg::Take() && {
    if (_token == nullptr) {
        return std::make_shared<JNull>();
    }
    return std::move(_token);
}

}  // namespace tabby
