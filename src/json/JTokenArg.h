#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace tabby {

class JToken;
using JTokenPtr = std::shared_ptr<JToken>;

// A value as it is stored into a collection: a token as it is (a null pointer
// stores a JNull), bool as JBool, whole numbers up to 32 bits as JInt, 64-bit
// ones as JLong, float as JFloat, double as JDouble, text as JString (a null
// C string as JNull), an optional as its value or JNull. Lets callers write
// obj->Set("level", 3) and arr->Add("text").
class JTokenArg {
public:
    JTokenArg(std::nullptr_t) {}
    template <class T>
        requires std::is_base_of_v<JToken, T>
    JTokenArg(std::shared_ptr<T> token) : _token(std::move(token)) {}
    JTokenArg(bool value);
    template <std::integral T>
        requires(!std::is_same_v<T, bool> && !(std::is_unsigned_v<T> && sizeof(T) == 8))
    JTokenArg(T value) {
        if constexpr (sizeof(T) < 4 || (std::is_signed_v<T> && sizeof(T) == 4)) {
            SetInt(static_cast<int32_t>(value));
        } else {
            SetLong(static_cast<int64_t>(value));
        }
    }
    JTokenArg(float value);
    JTokenArg(double value);
    JTokenArg(std::string value);
    JTokenArg(std::string_view value);
    JTokenArg(const char* value);
    template <class T>
    JTokenArg(const std::optional<T>& value) {
        if (value.has_value()) {
            *this = JTokenArg(*value);
        }
    }

    // The token; JNull when the value was absent.
    JTokenPtr Take() &&;

private:
    void SetInt(int32_t value);
    void SetLong(int64_t value);

    JTokenPtr _token;
};

}  // namespace tabby
