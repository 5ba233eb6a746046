#include "json/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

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
    long power = first < point ? static_cast<long>(point - first) - 1
                               : -static_cast<long>(first - point);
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

// The value correctly rounded to `precision` significant digits.
template <class T>
Digits Round(T value, int precision) {
    char text[48];
    // The shortest text that reads back as the value is that rounding when it
    // has no more digits and the value's binary spacing (ulp) is no wider than
    // the spacing of `precision`-digit decimals there: then no other decimal of
    // that many digits can lie nearer. This is much faster than rounding.
    const char* end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    Digits shortest = Split(text, end);
    if (shortest.count <= static_cast<size_t>(precision) &&
        std::abs(value) >= std::numeric_limits<T>::min()) {
        int binaryExponent = 0;
        std::frexp(value, &binaryExponent);
        int ulpExponent = binaryExponent - std::numeric_limits<T>::digits;
        constexpr double LOG10_2 = 0.30102999566398120;
        if (ulpExponent * LOG10_2 <= shortest.exponent - (precision - 1) - 0.01) {
            return shortest;
        }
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
    if (number.negative) {
        out += '-';
    }
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            size_t whole = static_cast<size_t>(exponent) + 1;
            if (count <= whole) {
                out.append(digits, count);
                out.append(whole - count, '0');
                return false;
            }
            out.append(digits, whole);
            out += decimalSeparator;
            out.append(digits + whole, count - whole);
        } else {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out.append(digits, count);
        }
        return true;
    }
    out += digits[0];
    if (count > 1) {
        out += decimalSeparator;
        out.append(digits + 1, count - 1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    int magnitude = std::abs(exponent);
    if (magnitude < 10) {
        out += '0';
    }
    char exponentDigits[8];
    out.append(exponentDigits, std::to_chars(exponentDigits, exponentDigits + 8, magnitude).ptr);
    return true;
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
    return Append(out, Round(value, precision), precision, decimalSeparator);
}

bool NumberText::AppendGeneral(std::string& out, float value, int precision,
                               std::string_view decimalSeparator) {
    if (!std::isfinite(value) || value == 0) {
        return AppendGeneral(out, static_cast<double>(value), precision, decimalSeparator);
    }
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
