/*
 * Converts languages to names and back through one table, NAMES, which both directions search from
 * the top. LanguageName compares values; ParseLanguage trims the text, decides whether the whole
 * of it is a number, then compares either values or names. KnownLanguageNames joins the names of
 * KNOWN_LANGUAGES, so unkonwn does not appear in it.
 */
#include "localization/LanguageEnum.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace tabby {

namespace {

constexpr std::array<std::pair<LanguageEnum, std::string_view>, 15> NAMES{{
    {LanguageEnum::unkonwn, "unkonwn"},
    {LanguageEnum::zh, "zh"},
    {LanguageEnum::zht, "zht"},
    {LanguageEnum::en, "en"},
    {LanguageEnum::fr, "fr"},
    {LanguageEnum::vi, "vi"},
    {LanguageEnum::jp, "jp"},
    {LanguageEnum::kr, "kr"},
    {LanguageEnum::de, "de"},
    {LanguageEnum::ru, "ru"},
    {LanguageEnum::pt, "pt"},
    {LanguageEnum::es, "es"},
    {LanguageEnum::it, "it"},
    {LanguageEnum::nl, "nl"},
    {LanguageEnum::th, "th"},
}};

// The cast matters: std::isspace is undefined for negative values other than EOF, which a signed
// char can hold for bytes from 0x80 up.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string_view LanguageName(LanguageEnum language) {
    for (const auto& [value, name] : NAMES) {
        if (value == language) {
            return name;
        }
    }
    // Reached for a value cast from an integer that no enumerator has, such as 1.
    return "unkonwn";
}

std::optional<LanguageEnum> ParseLanguage(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "5000x" stops early and an overflowing value sets error, so both are compared as names and
    // match none.
    bool isNumber = error == std::errc() && end == text.data() + text.size() && !text.empty();
    for (const auto& [value, name] : NAMES) {
        // "0" and "unkonwn" match the first entry and give unkonwn, not an empty result.
        if (isNumber ? static_cast<int>(value) == number : SameIgnoringCase(text, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::string KnownLanguageNames() {
    std::string names;
    for (LanguageEnum language : KNOWN_LANGUAGES) {
        names += (names.empty() ? "" : ", ") + std::string(LanguageName(language));
    }
    return names;
}

}  // namespace tabby
