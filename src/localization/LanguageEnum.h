#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// The languages the game knows. The values are stored and exchanged: keep them.
enum class LanguageEnum : int {
    unkonwn = 0,
    zh = 1000,
    zht = 1001,
    en = 2000,
    fr = 3000,
    vi = 4000,
    jp = 5000,
    kr = 6000,
    de = 7000,
    ru = 8000,
    pt = 9000,
    es = 10000,
    it = 20000,
    nl = 30000,
    th = 40000,
};

// Every language the game has texts for, in value order (unkonwn left out).
inline constexpr std::array<LanguageEnum, 14> KNOWN_LANGUAGES{
    LanguageEnum::zh, LanguageEnum::zht, LanguageEnum::en, LanguageEnum::fr, LanguageEnum::vi,
    LanguageEnum::jp, LanguageEnum::kr,  LanguageEnum::de, LanguageEnum::ru, LanguageEnum::pt,
    LanguageEnum::es, LanguageEnum::it,  LanguageEnum::nl, LanguageEnum::th};

// The enumerator's name: "zh", "en", "unkonwn".
std::string_view LanguageName(LanguageEnum language);

// A language by its name in any letter case ("EN", "zht") or by its value
// ("5000"), surrounding white space ignored; nothing for any other text.
std::optional<LanguageEnum> ParseLanguage(std::string_view text);

// "zh, zht, en, ...": the names of KNOWN_LANGUAGES, for messages that list them.
std::string KnownLanguageNames();

}  // namespace tabby
