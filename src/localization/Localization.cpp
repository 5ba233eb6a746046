/*
 * Holds the current language, spreads a change of it to the rest of the program and works out
 * which language the system asks for. SetLanguage stores the value, then updates Culture,
 * JsonCulture and Text, and fires OnLanguageChanged last. SystemLang returns a choice, from
 * language.txt or else from the environment's locale by way of FromLocale, but does not apply it:
 * that takes a call to SetLanguage, and until one is made the language is unkonwn. The path and
 * culture tables are built on first use and stay as they are.
 */
#include "localization/Localization.h"

#include <cctype>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/text/Culture.h"
#include "engine/ui/Text.h"
#include "json/JsonCulture.h"
#include "localization/UResources.h"

namespace tabby {

namespace {

constexpr std::string_view FALLBACK_CULTURE = "en-US";

LanguageEnum& CurrentLanguage() {
    static LanguageEnum language = LanguageEnum::unkonwn;
    return language;
}

std::string Lower(std::string_view text) {
    std::string lower;
    for (char c : text) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// The first locale the environment names, as the C library looks for it; LANGUAGE
// may list several ("fr:en"), and the first is the preferred one.
std::string EnvironmentLocale() {
    // A variable that is set but empty counts as unset; if none has a value the result is empty,
    // which FromLocale maps to unkonwn.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            std::string_view text(value);
            // Without a colon, find gives npos and substr keeps the whole value.
            return std::string(text.substr(0, text.find(':')));
        }
    }
    return {};
}

// Traditional Chinese is written in Taiwan, Hong Kong and Macao, or named by script.
bool IsTraditionalChinese(std::string_view rest) {
    std::string lower = Lower(rest);
    for (std::string_view mark : {"tw", "hk", "mo", "hant"}) {
        if (lower.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

const std::map<LanguageEnum, std::string>& Localization::LanguagePath() {
    static const std::map<LanguageEnum, std::string> paths = [] {
        // unkonwn needs its own entry: it is not in KNOWN_LANGUAGES, and at() in CurrentPath would
        // throw for it before the first SetLanguage.
        std::map<LanguageEnum, std::string> made{{LanguageEnum::unkonwn, ""}};
        for (LanguageEnum language : KNOWN_LANGUAGES) {
            made.emplace(language, std::string(LanguageName(language)) + "/");
        }
        return made;
    }();
    return paths;
}

const std::map<LanguageEnum, std::string>& Localization::CultureInfos() {
    static const std::map<LanguageEnum, std::string> cultures{
        {LanguageEnum::zh, "zh-CN"}, {LanguageEnum::zht, "zh-TW"}, {LanguageEnum::en, "en-US"},
        {LanguageEnum::fr, "fr-FR"}, {LanguageEnum::vi, "vi-VN"},  {LanguageEnum::jp, "ja-JP"},
        {LanguageEnum::kr, "ko-KR"}, {LanguageEnum::de, "de-DE"},  {LanguageEnum::ru, "ru-RU"},
        {LanguageEnum::pt, "pt-PT"}, {LanguageEnum::es, "es-ES"},  {LanguageEnum::it, "it-IT"},
        {LanguageEnum::nl, "nl-NL"}, {LanguageEnum::th, "th-TH"},
    };
    return cultures;
}

Event<LanguageEnum, LanguageEnum>& Localization::OnLanguageChanged() {
    static Event<LanguageEnum, LanguageEnum> changed;
    return changed;
}

LanguageEnum Localization::Language() {
    return CurrentLanguage();
}

void Localization::SetLanguage(LanguageEnum value) {
    Log::Info("设置语言:" + std::string(LanguageName(value)));
    LanguageEnum old = CurrentLanguage();
    CurrentLanguage() = value;
    // unkonwn has no entry in CultureInfos and gets FALLBACK_CULTURE, in line with the "en" passed
    // to Text below.
    auto culture = CultureInfos().find(value);
    Culture::SetCurrent(culture != CultureInfos().end() ? culture->second : FALLBACK_CULTURE);
    // Read after SetCurrent, since the separators handed to JsonCulture must be those of the new
    // culture.
    const Culture& current = Culture::Current();
    JsonCulture::SetCurrent(
        {.decimalSeparator = current.decimalSeparator, .groupSeparator = current.groupSeparator});
    Text::SetLanguage(
        std::string(LanguageName(value == LanguageEnum::unkonwn ? LanguageEnum::en : value)));
    // Comes last so that listeners find the language, culture and separators already switched. It
    // also fires when old and value are equal.
    OnLanguageChanged().Invoke(old, value);
}

std::string Localization::CurrentPath() {
    return LanguagePath().at(CurrentLanguage());
}

LanguageEnum Localization::SystemLang() {
    // Read through UResources rather than LResources, whose path would depend on the language
    // still being chosen.
    HttpResult asset = UResources::LoadStreamingAsset("language.txt");
    if (asset.Ok()) {
        // The text may be "fr" or "3000", with or without a trailing line break.
        if (auto language = ParseLanguage(asset.body)) {
            Log::Info("使用StreamingAsset中的语言:" + asset.body + " => " +
                      std::string(LanguageName(*language)));
            return *language;
        }
        // A text that names no language says nothing: the system's language decides.
        Log::Error("language.txt names no language (" + KnownLanguageNames() + "): '" + asset.body +
                   "'; using the system language");
    }
    std::string locale = EnvironmentLocale();
    LanguageEnum language = FromLocale(locale);
    Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" + locale + " => " +
              std::string(LanguageName(language)));
    return language;
}

LanguageEnum Localization::FromLocale(std::string_view locale) {
    size_t end = locale.find_first_of("_-.@");
    std::string code = Lower(locale.substr(0, end));
    // For "zh_TW.UTF-8" the code is "zh" and rest is "_TW.UTF-8", which contains "tw" and gives
    // zht; a bare "zh" has an empty rest and gives zh.
    std::string_view rest = end == std::string_view::npos ? "" : locale.substr(end);
    if (code == "zh") {
        return IsTraditionalChinese(rest) ? LanguageEnum::zht : LanguageEnum::zh;
    }
    static const std::map<std::string, LanguageEnum, std::less<>> CODES{
        {"en", LanguageEnum::en}, {"fr", LanguageEnum::fr}, {"de", LanguageEnum::de},
        {"it", LanguageEnum::it}, {"ja", LanguageEnum::jp}, {"ko", LanguageEnum::kr},
        {"nl", LanguageEnum::nl}, {"pt", LanguageEnum::pt}, {"ru", LanguageEnum::ru},
        {"es", LanguageEnum::es}, {"th", LanguageEnum::th}, {"vi", LanguageEnum::vi},
    };
    // "pt_BR.UTF-8" gives pt whatever the region, while "C" or an empty locale finds no entry.
    auto it = CODES.find(code);
    return it != CODES.end() ? it->second : LanguageEnum::unkonwn;
}

}  // namespace tabby
