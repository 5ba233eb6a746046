#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tabby {

// One argument of a composite format.
using FormatArg = std::variant<long long, unsigned long long, float, double, bool, std::string>;

// The bounds of an item's index and alignment, so that a text from a file (a
// translation) cannot ask for gigabytes; NumberFormat bounds the precision.
constexpr int MAX_FORMAT_INDEX = 1000000;
constexpr int MAX_FORMAT_ALIGNMENT = 1000;

// Composite formatting: "{index[,alignment][:specifier]}" items are replaced by
// the arguments, numbers written in the current culture (see NumberFormat);
// "{{" and "}}" stand for braces. Throws std::invalid_argument with
// "Input string was not in a correct format." for a malformed text (an index,
// alignment or precision beyond its bound included) and
// "Index (zero based) must be greater than or equal to zero and less than the
// size of the argument list." for a missing argument.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class T>
FormatArg ToFormatArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return value;
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<long long>(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<long long>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<unsigned long long>(value);
    } else {
        return std::string(std::string_view(value));
    }
}

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    std::vector<FormatArg> list{ToFormatArg(args)...};
    return FormatArgs(format, list);
}

}  // namespace tabby
