#include "json/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>

namespace tabby {

namespace {

template <class T>
bool ParseWhole(std::string_view text, T& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Whether a number text that does not fit a floating type is too small rather
// than too large: its first significant digit stands for a negative power of ten.
bool Underflows(std::string_view text) {
    size_t mantissaEnd = std::min(text.find_first_of("eE"), text.size());
    int exponent = 0;
    if (mantissaEnd < text.size()) {
        std::string_view digits = text.substr(mantissaEnd + 1);
        if (digits[0] == '+') {
            digits.remove_prefix(1);
        }
        if (!ParseWhole(digits, exponent)) {
            return digits[0] == '-';
        }
    }
    std::string_view mantissa = text.substr(0, mantissaEnd);
    size_t point = std::min(mantissa.find('.'), mantissa.size());
    size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return true;
    }
    long power =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return power + exponent < 0;
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    T value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (error == std::errc()) {
        return value;
    }
    if (error == std::errc::result_out_of_range && Underflows(text)) {
        return text[0] == '-' ? -T(0) : T(0);
    }
    return std::nullopt;
}

}  // namespace

namespace {

// The significant digits of a number in scientific notation, trailing zeros
// dropped, and its decimal exponent.
struct Digits {
    char digits[32];
    size_t count = 0;
    int exponent = 0;
    bool negative = false;
};

// Takes apart to_chars' "-d.ddde+XX".
Digits Split(const char* text, const char* end) {
    Digits result;
    const char* e = end - 1;
    while (*e != 'e') {
        --e;
    }
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, result.exponent);
    result.negative = text[0] == '-';
    for (const char* c = result.negative ? text + 1 : text; c < e; ++c) {
        if (*c != '.') {
            result.digits[result.count++] = *c;
        }
    }
    while (result.count > 1 && result.digits[result.count - 1] == '0') {
        --result.count;
    }
    return result;
}

// Whether no other decimal of `precision` digits can lie nearer to the value
// than one that reads back as it: the value's binary spacing (ulp) is no wider
// than the spacing of such decimals around 10^exponent.
template <class T>
bool NearestAtPrecision(T value, int exponent, int precision) {
    if (std::abs(value) < std::numeric_limits<T>::min()) {
        return false;
    }
    int ulpExponent = std::ilogb(value) + 1 - std::numeric_limits<T>::digits;
    constexpr double LOG10_2 = 0.30102999566398120;
    return ulpExponent * LOG10_2 <= exponent - (precision - 1) - 0.01;
}

Digits FromInteger(uint64_t mantissa, int scale, bool negative) {
    Digits result;
    result.negative = negative;
    char* end = std::to_chars(result.digits, result.digits + sizeof result.digits, mantissa).ptr;
    result.count = static_cast<size_t>(end - result.digits);
    result.exponent = static_cast<int>(result.count) - 1 - scale;
    while (result.count > 1 && result.digits[result.count - 1] == '0') {
        --result.count;
    }
    return result;
}

// Floats written with few decimals, as data files have them: the decimal
// m / 10^k of at most seven digits that reads back as the value, found with
// exact float operations.
std::optional<Digits> ShortFloat(float value, int precision) {
    static constexpr double POWERS[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    static constexpr float FLOAT_POWERS[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                             1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    double magnitude = std::abs(static_cast<double>(value));
    double limit = POWERS[precision];
    for (int scale = 0; scale <= 10 && magnitude * POWERS[scale] < limit; ++scale) {
        // Exact: a float times a power of ten up to 10^10 fits a double's mantissa.
        // How halves round does not matter: the result is checked below.
        auto scaled = static_cast<uint64_t>(magnitude * POWERS[scale] + 0.5);
        auto mantissa = static_cast<float>(scaled);
        if (mantissa / FLOAT_POWERS[scale] == std::abs(value)) {
            Digits digits = FromInteger(scaled, scale, value < 0);
            if (!NearestAtPrecision(value, digits.exponent, precision)) {
                return std::nullopt;
            }
            return digits;
        }
    }
    return std::nullopt;
}

// The value correctly rounded to `precision` significant digits.
template <class T>
Digits Round(T value, int precision) {
    if constexpr (std::is_same_v<T, float>) {
        if (precision <= 7) {
            if (std::optional<Digits> digits = ShortFloat(value, precision)) {
                return *digits;
            }
        }
    }
    char text[48];
    // The shortest text that reads back as the value is that rounding when it
    // has no more digits and nothing nearer exists. This is much faster than
    // rounding the exact value.
    const char* end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    Digits shortest = Split(text, end);
    if (shortest.count <= static_cast<size_t>(precision) &&
        NearestAtPrecision(value, shortest.exponent, precision)) {
        return shortest;
    }
    end = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                        std::chars_format::scientific, precision - 1)
              .ptr;
    return Split(text, end);
}

// Lays the digits out in fixed or scientific notation.
bool Append(std::string& out, const Digits& number, int precision,
            std::string_view decimalSeparator) {
    const char* digits = number.digits;
    size_t count = number.count;
    int exponent = number.exponent;
    // Sign, up to 17 digits, leading or trailing zeros below 20, separator, exponent.
    char text[64 + 16];
    char* at = text;
    auto put = [&](std::string_view part) {
        for (char c : part) {
            *at++ = c;
        }
    };
    if (number.negative) {
        *at++ = '-';
    }
    bool marked = true;
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            size_t whole = static_cast<size_t>(exponent) + 1;
            if (count <= whole) {
                put({digits, count});
                for (size_t i = count; i < whole; ++i) {
                    *at++ = '0';
                }
                marked = false;
            } else {
                put({digits, whole});
                put(decimalSeparator.substr(0, 8));
                put({digits + whole, count - whole});
            }
        } else {
            *at++ = '0';
            put(decimalSeparator.substr(0, 8));
            for (int i = 0; i < -exponent - 1; ++i) {
                *at++ = '0';
            }
            put({digits, count});
        }
    } else {
        *at++ = digits[0];
        if (count > 1) {
            put(decimalSeparator.substr(0, 8));
            put({digits + 1, count - 1});
        }
        *at++ = 'E';
        *at++ = exponent < 0 ? '-' : '+';
        int magnitude = std::abs(exponent);
        if (magnitude < 10) {
            *at++ = '0';
        }
        at = std::to_chars(at, text + sizeof text, magnitude).ptr;
    }
    out.append(text, static_cast<size_t>(at - text));
    return marked;
}

}  // namespace

bool NumberText::AppendGeneral(std::string& out, double value, int precision,
                               std::string_view decimalSeparator) {
    if (std::isnan(value)) {
        out += "NaN";
        return false;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return false;
    }
    if (value == 0) {
        out += '0';
        return false;
    }
    precision = std::clamp(precision, 1, MAX_DIGITS);
    return Append(out, Round(value, precision), precision, decimalSeparator);
}

bool NumberText::AppendGeneral(std::string& out, float value, int precision,
                               std::string_view decimalSeparator) {
    if (!std::isfinite(value) || value == 0) {
        return AppendGeneral(out, static_cast<double>(value), precision, decimalSeparator);
    }
    precision = std::clamp(precision, 1, MAX_DIGITS);
    return Append(out, Round(value, precision), precision, decimalSeparator);
}

std::string NumberText::General(double value, int precision, std::string_view decimalSeparator) {
    std::string out;
    AppendGeneral(out, value, precision, decimalSeparator);
    return out;
}

std::string NumberText::General(float value, int precision, std::string_view decimalSeparator) {
    std::string out;
    AppendGeneral(out, value, precision, decimalSeparator);
    return out;
}

}  // namespace tabby

namespace tabby {

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}

}  // namespace tabby
