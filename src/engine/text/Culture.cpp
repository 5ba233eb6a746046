/*
 * Reads numbers written the way a culture writes them, using a fixed table of cultures and their
 * separators. ParseDouble and ParseInt pass the text through Canonical, which rewrites it with a
 * plain point and no group separators, and then accept it only if std::from_chars reads all of it.
 * Text that does not parse gives an empty result, while SetCurrent throws for an unknown name. The
 * current culture is one pointer into the table, shared by the whole program and starting at the
 * invariant culture.
 */
#include "engine/text/Culture.h"

#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

namespace tabby {

namespace {

// Two bytes in UTF-8, which is why separators are strings and Canonical advances by their size.
constexpr std::string_view NBSP = "\u00A0";

// Invariant and CurrentCulture rely on index 0, so the invariant culture must stay first.
const std::array<Culture, 15>& Cultures() {
    static const std::array<Culture, 15> cultures{{
        {"", ".", ","},
        {"en-US", ".", ","},
        {"zh-CN", ".", ","},
        {"zh-TW", ".", ","},
        {"fr-FR", ",", std::string(NBSP)},
        {"vi-VN", ",", "."},
        {"ja-JP", ".", ","},
        {"ko-KR", ".", ","},
        {"de-DE", ",", "."},
        {"ru-RU", ",", std::string(NBSP)},
        {"pt-PT", ",", std::string(NBSP)},
        {"es-ES", ",", "."},
        {"it-IT", ",", "."},
        {"nl-NL", ",", "."},
        {"th-TH", ".", ","},
    }};
    return cultures;
}

const Culture*& CurrentCulture() {
    static const Culture* current = &Cultures()[0];
    return current;
}

// The cultures' names in quotes, for a message (the invariant culture's is "").
std::string KnownNames() {
    std::string names;
    for (const Culture& culture : Cultures()) {
        names += (names.empty() ? "\"" : ", \"") + culture.name + "\"";
    }
    return names;
}

std::string_view Trim(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Rewrites culture text into the plain form that from_chars reads: group
// separators dropped (only between digits), the decimal separator as a point.
std::optional<std::string> Canonical(const Culture& culture, std::string_view text,
                                     bool allowDecimals) {
    text = Trim(text);
    std::string out;
    bool seenDecimal = false;
    bool seenExponent = false;
    for (size_t i = 0; i < text.size();) {
        std::string_view rest = text.substr(i);
        // A group separator counts only between two digits, and the size of groups is not checked:
        // in de-DE "1.234,5" becomes "1234.5", and "1.5" becomes "15".
        if (!seenDecimal && !seenExponent && !out.empty() &&
            std::isdigit(static_cast<unsigned char>(out.back())) &&
            rest.starts_with(culture.groupSeparator) &&
            rest.size() > culture.groupSeparator.size() &&
            std::isdigit(static_cast<unsigned char>(rest[culture.groupSeparator.size()]))) {
            i += culture.groupSeparator.size();
            continue;
        }
        if (allowDecimals && !seenDecimal && !seenExponent &&
            rest.starts_with(culture.decimalSeparator)) {
            out += '.';
            seenDecimal = true;
            i += culture.decimalSeparator.size();
            continue;
        }
        char c = text[i];
        if (allowDecimals && (c == 'e' || c == 'E') && !seenExponent) {
            seenExponent = true;
        } else if (c == '.' || c == ',') {
            // A leftover point must not be copied, or from_chars would take it as the decimal one:
            // ".5" in de-DE is refused here. So is "1.5" in en-US when decimals are not allowed.
            return std::nullopt;
        }
        out += c;
        ++i;
    }
    // from_chars accepts a leading minus but no plus.
    if (!out.empty() && out.front() == '+') {
        out.erase(0, 1);
    }
    return out;
}

}  // namespace

const Culture& Culture::Invariant() {
    return Cultures()[0];
}

const Culture* Culture::Find(std::string_view name) {
    for (const Culture& culture : Cultures()) {
        // Names must match exactly, case included; "" finds the invariant culture.
        if (culture.name == name) {
            return &culture;
        }
    }
    return nullptr;
}

const Culture& Culture::Current() {
    return *CurrentCulture();
}

void Culture::SetCurrent(std::string_view name) {
    const Culture* culture = Find(name);
    if (culture == nullptr) {
        throw std::invalid_argument("Unknown culture " + std::string(name) + ": choose one of " +
                                    KnownNames());
    }
    CurrentCulture() = culture;
}

std::optional<double> Culture::ParseDouble(std::string_view text) const {
    auto plain = Canonical(*this, text, true);
    if (!plain || plain->empty()) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = plain->data() + plain->size();
    auto [ptr, ec] = std::from_chars(plain->data(), end, value);
    // A rest such as the "x" in "12x" refuses the text, as does a number out of range like
    // "1e999"; "inf" and "nan" do parse.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> Culture::ParseInt(std::string_view text) const {
    auto plain = Canonical(*this, text, false);
    if (!plain || plain->empty()) {
        return std::nullopt;
    }
    long long value = 0;
    const char* end = plain->data() + plain->size();
    auto [ptr, ec] = std::from_chars(plain->data(), end, value);
    // Overflow is refused, not clamped: 9223372036854775808, one beyond a 64-bit long long, gives
    // an empty result.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tabby
