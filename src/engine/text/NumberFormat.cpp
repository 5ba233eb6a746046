/*
 * Writes numbers as text by one of three routes: whole-number digits taken straight from the
 * integer, the shortest round-trip digits, or a fixed number of decimals that a standard letter or
 * a custom pattern asks for. Integers leave for the floating-point route when their specifier is
 * neither empty nor D or G. The helpers work on unsigned text with "." as the decimal point; the
 * culture's separators and then the sign are put in last, since both depend on the finished
 * digits.
 */
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace tabby {

namespace {

const char* const BAD_FORMAT = "Format specifier was invalid.";

// Inserts the group separator every three digits of a run of integer digits.
std::string Group(std::string_view digits, const Culture& culture) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the digits left are a multiple of three: "1234567"
        // is split at i = 1 and i = 4. The test i > 0 keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += culture.groupSeparator;
        }
        out += digits[i];
    }
    return out;
}

// "123.4500" style text of |value| with `decimals` digits after the point.
std::string Fixed(double magnitude, int decimals) {
    // The largest double has 309 digits before the point, so with the 99 decimals that F and N
    // allow the text takes at most 409 characters.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    return buffer;
}

std::string Localize(std::string_view plain, const Culture& culture, bool grouping) {
    size_t point = plain.find('.');
    // Without a point, find returns npos and substr takes the whole text, which is the case for
    // zero decimals.
    std::string_view whole = plain.substr(0, point);
    std::string out = grouping ? Group(whole, culture) : std::string(whole);
    if (point != std::string_view::npos) {
        out += culture.decimalSeparator;
        out += plain.substr(point + 1);
    }
    return out;
}

// Looks for a nonzero digit only, so separators do not matter and an empty text counts as zero.
bool AllZero(std::string_view text) {
    return text.find_first_of("123456789") == std::string_view::npos;
}

// Judges the sign by the written digits, not the value: -0.001 with F2 becomes "0.00", not
// "-0.00".
std::string WithSign(bool negative, std::string body) {
    return negative && !AllZero(body) ? "-" + body : body;
}

// Standard specifier letter and precision: "F2" -> ('F', 2); "N" -> ('N', -1).
bool Standard(std::string_view spec, char& letter, int& precision) {
    if (spec.empty() || !std::isalpha(static_cast<unsigned char>(spec[0]))) {
        return false;
    }
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
    // -1 marks an absent precision, which lets callers tell "F" (two decimals) from "F0" (none).
    precision = -1;
    if (spec.size() > 1) {
        auto [ptr, ec] = std::from_chars(spec.data() + 1, spec.data() + spec.size(), precision);
        // The digits must reach the end of the specifier; otherwise RealWith goes on to read it as
        // a custom pattern.
        if (ec != std::errc() || ptr != spec.data() + spec.size()) {
            return false;
        }
        if (precision > NumberFormat::MAX_PRECISION) {
            throw std::invalid_argument(BAD_FORMAT);
        }
    }
    return true;
}

// Everything from the first to the last 0 or # is the number pattern; the text before and after it
// is copied. With "." and "," as separators, "#,##0.0#" writes 1234.5 as "1,234.5".
std::string Custom(double value, std::string_view spec, const Culture& culture) {
    size_t first = spec.find_first_of("0#");
    size_t last = spec.find_last_of("0#");
    if (first == std::string_view::npos) {
        return std::string(spec);
    }
    std::string_view pattern = spec.substr(first, last - first + 1);
    size_t point = pattern.find('.');
    std::string_view whole = pattern.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    // Only the number of placeholders counts, not their order: "#,##0.0#" gives minWhole 1,
    // minFraction 1 and maxFraction 2.
    int minWhole = static_cast<int>(std::count(whole.begin(), whole.end(), '0'));
    int minFraction = static_cast<int>(std::count(fraction.begin(), fraction.end(), '0'));
    int maxFraction =
        minFraction + static_cast<int>(std::count(fraction.begin(), fraction.end(), '#'));
    bool grouping = whole.find(',') != std::string_view::npos;

    // Rounds to the most decimals the pattern allows; the loop below then drops trailing zeros
    // down to minFraction, so "1234.50" keeps one decimal.
    std::string text = Fixed(std::fabs(value), maxFraction);
    size_t dot = text.find('.');
    std::string digits = text.substr(0, dot);
    std::string decimals = dot == std::string::npos ? "" : text.substr(dot + 1);
    while (static_cast<int>(decimals.size()) > minFraction && decimals.back() == '0') {
        decimals.pop_back();
    }
    // Without a 0 before the point a lone zero is not written: "#.##" turns 0.5 into ".5" and 0
    // into an empty body.
    if (digits == "0" && minWhole == 0) {
        digits.clear();
    }
    // Padding comes before grouping so that the added zeros are grouped too: "0,000" writes 5 as
    // "0,005".
    while (static_cast<int>(digits.size()) < minWhole) {
        digits.insert(digits.begin(), '0');
    }
    std::string body = grouping ? Group(digits, culture) : digits;
    if (!decimals.empty()) {
        body += culture.decimalSeparator + decimals;
    }
    std::string out(spec.substr(0, first));
    // The sign stands next to the digits, after the copied prefix: "$0" writes -5 as "$-5".
    out += WithSign(value < 0, body);
    out += spec.substr(last + 1);
    return out;
}

// Gets the shortest digits that read back as the same T, then places the decimal point itself from
// the decimal exponent. T matters: a float 0.1 gives "0.1", whereas widened to double first it
// would show the extra digits of its binary value.
template <class T>
std::string Shortest(T value, const Culture& culture) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
    // Read from the text rather than by comparison, so -0.0 is seen as negative too; WithSign then
    // drops its sign.
    bool negative = sci.front() == '-';
    if (negative) {
        sci.remove_prefix(1);
    }
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = std::stoi(std::string(sci.substr(e + 1)));
    std::string body;
    // From here digits holds the significant digits without a point, and exponent is the power of
    // ten of the first one. Values from 1e15 up and below 1e-4 keep an exponent, as in "1E+15".
    if (exponent >= 15 || exponent < -4) {
        body = digits.substr(0, 1);
        if (digits.size() > 1) {
            body += culture.decimalSeparator + digits.substr(1);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        body += exp;
    } else if (exponent < 0) {
        // 0.00012 arrives as digits "12" and exponent -4, so three zeros go between the separator
        // and the digits.
        body = "0" + culture.decimalSeparator +
               std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        auto wholeDigits = static_cast<size_t>(exponent) + 1;
        // 1500 arrives as "15" with exponent 3: four whole digits are needed, so two zeros are
        // added. 12.5 arrives as "125" with exponent 1 and is split after two digits.
        if (digits.size() <= wholeDigits) {
            body = digits + std::string(wholeDigits - digits.size(), '0');
        } else {
            body = digits.substr(0, wholeDigits) + culture.decimalSeparator +
                   digits.substr(wholeDigits);
        }
    }
    return WithSign(negative, body);
}

// Keeps the value in its own type up to Shortest and widens it to double only for fixed decimals
// and patterns. D ends in the default case here, as it applies to whole numbers only.
template <class T>
std::string RealWith(T value, std::string_view spec, const Culture& culture) {
    char letter = 0;
    int precision = -1;
    if (spec.empty()) {
        return Shortest(value, culture);
    }
    if (Standard(spec, letter, precision)) {
        switch (letter) {
            case 'G':
            case 'R':
                return Shortest(value, culture);
            case 'F':
            case 'N':
                return WithSign(value < 0, Localize(Fixed(std::fabs(static_cast<double>(value)),
                                                          precision < 0 ? 2 : precision),
                                                    culture, letter == 'N'));
            default:
                throw std::invalid_argument(BAD_FORMAT);
        }
    }
    return Custom(static_cast<double>(value), spec, culture);
}

}  // namespace

std::string NumberFormat::Integer(long long value, std::string_view spec, const Culture& culture) {
    char letter = 0;
    int precision = -1;
    if (!spec.empty() && Standard(spec, letter, precision) && (letter == 'D' || letter == 'G')) {
        // Negates in unsigned arithmetic, because the magnitude of the smallest long long does not
        // fit in a long long.
        std::string digits = std::to_string(value < 0 ? -static_cast<unsigned long long>(value)
                                                      : static_cast<unsigned long long>(value));
        // The precision counts digits without the sign: D5 writes -42 as "-00042".
        if (precision > static_cast<int>(digits.size())) {
            digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        }
        return WithSign(value < 0, digits);
    }
    if (spec.empty()) {
        return std::to_string(value);
    }
    return RealWith(static_cast<double>(value), spec, culture);
}

std::string NumberFormat::Unsigned(unsigned long long value, std::string_view spec,
                                   const Culture& culture) {
    if (spec.empty()) {
        return std::to_string(value);
    }
    char letter = 0;
    int precision = -1;
    if (Standard(spec, letter, precision) && (letter == 'D' || letter == 'G')) {
        std::string digits = std::to_string(value);
        if (precision > static_cast<int>(digits.size())) {
            digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        }
        return digits;
    }
    return RealWith(static_cast<double>(value), spec, culture);
}

std::string NumberFormat::Real(double value, std::string_view spec, const Culture& culture) {
    return RealWith(value, spec, culture);
}

// Passes the float on unwidened, so that RealWith picks the float version of Shortest.
std::string NumberFormat::Single(float value, std::string_view spec, const Culture& culture) {
    return RealWith(value, spec, culture);
}

}  // namespace tabby
