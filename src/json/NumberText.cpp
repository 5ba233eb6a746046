#include "json/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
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


void NumberText::AppendGeneral(std::string& out, double value, int precision,
                               std::string_view decimalSeparator) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    // "-d.ddde+XX", correctly rounded to `precision` significant digits.
    char text[48];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                precision - 1);
    std::string_view scientific(text, static_cast<size_t>(result.ptr - text));
    bool negative = scientific[0] == '-';
    if (negative) {
        scientific.remove_prefix(1);
    }
    size_t e = scientific.find('e');
    std::string_view exponentText = scientific.substr(e + 1);
    if (exponentText[0] == '+') {
        exponentText.remove_prefix(1);
    }
    int exponent = 0;
    ParseWhole(exponentText, exponent);
    char digits[32];
    size_t count = 0;
    for (size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.') {
            digits[count++] = scientific[i];
        }
    }
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }

    if (negative) {
        out += '-';
    }
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            size_t whole = static_cast<size_t>(exponent) + 1;
            for (size_t i = 0; i < whole; ++i) {
                out += i < count ? digits[i] : '0';
            }
            if (count > whole) {
                out += decimalSeparator;
                out.append(digits + whole, count - whole);
            }
        } else {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out.append(digits, count);
        }
        return;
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
    out += std::to_string(magnitude);
}

std::string NumberText::General(double value, int precision, std::string_view decimalSeparator) {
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
