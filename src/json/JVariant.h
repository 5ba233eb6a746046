#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tabby {

class JToken;

// A dynamically typed value: nothing (null), bool, int32, int64, unsigned 64-bit,
// float, double, string, a token, or a list of such values. It is the payload of
// a value token, the reader's current value and what JToken::Create takes.
class JVariant {
public:
    using List = std::vector<JVariant>;
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, uint64_t, float, double,
                                 std::string, std::shared_ptr<JToken>, List>;

    JVariant() = default;
    JVariant(std::nullptr_t) {}
    JVariant(std::monostate) {}
    JVariant(bool value) : _storage(value) {}
    template <std::integral T>
        requires(!std::is_same_v<T, bool>)
    JVariant(T value) : _storage(Widen(value)) {}
    JVariant(float value) : _storage(value) {}
    JVariant(double value) : _storage(value) {}
    JVariant(std::string value) : _storage(std::move(value)) {}
    JVariant(std::string_view value) : _storage(std::string(value)) {}
    // A null pointer is no string: it holds nothing.
    JVariant(const char* value) {
        if (value != nullptr) {
            _storage = std::string(value);
        }
    }
    template <class T>
        requires std::is_base_of_v<JToken, T>
    JVariant(std::shared_ptr<T> token) : _storage(Hold(std::move(token))) {}
    JVariant(List list) : _storage(std::move(list)) {}
    template <class T>
    JVariant(const std::optional<T>& value) {
        if (value.has_value()) {
            *this = JVariant(*value);
        }
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(_storage); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(_storage);
    }
    // Throws std::bad_variant_access when the value is of another type.
    template <class T>
    const T& Get() const {
        return std::get<T>(_storage);
    }
    template <class T>
    T& Get() {
        return std::get<T>(_storage);
    }
    const Storage& Data() const { return _storage; }

    friend bool operator==(const JVariant&, const JVariant&) = default;

private:
    // A null token holds nothing.
    static Storage Hold(std::shared_ptr<JToken> token) {
        if (token == nullptr) {
            return Storage();
        }
        return Storage(std::in_place_type<std::shared_ptr<JToken>>, std::move(token));
    }

    template <class T>
    static auto Widen(T value) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            return static_cast<int32_t>(value);
        } else if constexpr (std::is_signed_v<T>) {
            return static_cast<int64_t>(value);
        } else if constexpr (sizeof(T) < 4) {
            return static_cast<int32_t>(value);
        } else if constexpr (sizeof(T) == 4) {
            return static_cast<int64_t>(value);
        } else {
            return static_cast<uint64_t>(value);
        }
    }

    Storage _storage;
};

}  // namespace tabby
