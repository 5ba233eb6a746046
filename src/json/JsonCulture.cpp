/*
 * Turns number text that follows a culture's separators into values, and values back into such
 * text. Whole numbers go straight to a strict digit reader, which knows no separators. For
 * fractions the text is trimmed, compared with the three special words and then rewritten by
 * Normalize into a plain form that NumberText parses. The separators belong to the instance, while
 * one process-wide instance is the current one and is replaced as a whole by SetCurrent.
 * Unreadable text comes back as an empty optional.
 */
#include "json/JsonCulture.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "json/NumberText.h"

namespace tabby {

namespace {

// Made on first use, so code running during static initialisation can already ask for it.
// SetCurrent assigns into this same object, so a reference obtained from Current shows later
// changes.
JsonCulture& CurrentCulture() {
    static JsonCulture current;
    return current;
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // from_chars accepts no '+', and no '-' for an unsigned type, so the sign is taken off by
    // hand.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Refuses empty text, a lone sign and a second sign as in "+-5".
    if (text.empty() || !IsDigit(text[0])) {
        return std::nullopt;
    }
    // Read as unsigned magnitude so that the most negative value fits too.
    uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // A magnitude beyond 64 bits sets the error; anything left after the digits, as in "12a" or
    // "1,000", stops the end pointer short.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // For int32_t the limit is 2147483647, or 2147483648 after a minus sign, so "-2147483648" is
    // accepted and "2147483648" is not.
    uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) {
        return std::nullopt;
    }
    // The subtraction wraps in unsigned arithmetic and the cast keeps the low bits, so the lowest
    // value of T comes out without a signed overflow.
    return negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
}

template <class T>
std::optional<T> ParseSpecial(std::string_view text) {
    // The words must match exactly, case included. "+Infinity" falls through to Normalize, which
    // finds no digit and refuses it.
    if (text == "NaN") {
        return std::numeric_limits<T>::quiet_NaN();
    }
    if (text == "Infinity") {
        return std::numeric_limits<T>::infinity();
    }
    if (text == "-Infinity") {
        return -std::numeric_limits<T>::infinity();
    }
    return std::nullopt;
}

}  // namespace

const JsonCulture& JsonCulture::Current() {
    return CurrentCulture();
}

void JsonCulture::SetCurrent(JsonCulture culture) {
    CurrentCulture() = std::move(culture);
}

std::string JsonCulture::Format(float value) const {
    return NumberText::General(value, NumberText::FLOAT_DIGITS, decimalSeparator);
}

std::string JsonCulture::Format(double value) const {
    return NumberText::General(value, NumberText::DOUBLE_DIGITS, decimalSeparator);
}

std::optional<int32_t> JsonCulture::ParseInt32(std::string_view text) const {
    return ParseInteger<int32_t>(text);
}

std::optional<int64_t> JsonCulture::ParseInt64(std::string_view text) const {
    return ParseInteger<int64_t>(text);
}

// Rewrites a culture's number text into the plain form "-123.45e6", or nothing
// when it is not a number.
std::optional<std::string> JsonCulture::Normalize(std::string_view text) const {
    std::string out;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        if (text[0] == '-') {
            out += '-';
        }
        text.remove_prefix(1);
    }
    // At least one digit is needed, in the whole part or the fraction. Group separators are
    // dropped wherever they follow a digit, whatever the group size: with "." for groups and ","
    // for decimals, "1.234,5" becomes "1234.5".
    bool digits = false;
    while (!text.empty()) {
        if (IsDigit(text[0])) {
            out += text[0];
            digits = true;
            text.remove_prefix(1);
        } else if (digits && !groupSeparator.empty() && text.starts_with(groupSeparator)) {
            text.remove_prefix(groupSeparator.size());
        } else {
            break;
        }
    }
    if (!decimalSeparator.empty() && text.starts_with(decimalSeparator)) {
        text.remove_prefix(decimalSeparator.size());
        bool fraction = false;
        while (!text.empty() && IsDigit(text[0])) {
            // The point is written only with the first fraction digit, so "5." becomes "5" and
            // ".5" stays ".5".
            if (!fraction) {
                out += '.';
                fraction = true;
            }
            out += text[0];
            digits = true;
            text.remove_prefix(1);
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    if (!text.empty() && (text[0] == 'e' || text[0] == 'E')) {
        out += 'e';
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
            if (text[0] == '-') {
                out += '-';
            }
            text.remove_prefix(1);
        }
        // An exponent mark without digits, as in "1e" or "1e+", makes the whole text invalid.
        if (text.empty() || !IsDigit(text[0])) {
            return std::nullopt;
        }
        while (!text.empty() && IsDigit(text[0])) {
            out += text[0];
            text.remove_prefix(1);
        }
    }
    // A leftover means the text was no number: "1.2.3" stops at its second point.
    if (!text.empty()) {
        return std::nullopt;
    }
    return out;
}

std::optional<float> JsonCulture::ParseSingle(std::string_view text) const {
    text = Trim(text);
    if (std::optional<float> special = ParseSpecial<float>(text)) {
        return special;
    }
    std::optional<std::string> plain = Normalize(text);
    return plain ? NumberText::ParseFloat(*plain) : std::nullopt;
}

std::optional<double> JsonCulture::ParseDouble(std::string_view text) const {
    text = Trim(text);
    if (std::optional<double> special = ParseSpecial<double>(text)) {
        return special;
    }
    std::optional<std::string> plain = Normalize(text);
    return plain ? NumberText::ParseDouble(*plain) : std::nullopt;
}

}  // namespace tabby
