#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Event.h"
#include "localization/LanguageEnum.h"

namespace tabby {

// The one language of the run: chosen once at start-up, before the text tables
// load. Setting it also sets the culture that numbers are written in and the
// fonts that texts are drawn with. Main thread only.
class Localization {
public:
    // Resource folder per language: its name and a slash ("en/"); unkonwn has none.
    static const std::map<LanguageEnum, std::string>& LanguagePath();
    // Culture per language ("en-US"); unkonwn has none and reads as "en-US".
    static const std::map<LanguageEnum, std::string>& CultureInfos();
    // Called with the old and the new language whenever the language is set.
    static Event<LanguageEnum, LanguageEnum>& OnLanguageChanged();

    static LanguageEnum Language();
    static void SetLanguage(LanguageEnum value);
    static void Init(LanguageEnum lang) { SetLanguage(lang); }

    // The folder of the current language ("fr/"; empty for unkonwn).
    static std::string CurrentPath();
    static std::string ConvertAssetPath(std::string_view path) {
        return CurrentPath() + std::string(path);
    }

    // What the start-up proposes: the language named by the streaming asset
    // "language.txt" when there is one that names a language, else the system's
    // language (LANGUAGE, LC_ALL, LC_MESSAGES, then LANG), unkonwn when the game
    // has no texts in it.
    static LanguageEnum SystemLang();
    // A locale name of the environment ("pt_BR.UTF-8", "zh_TW", "zh-Hant") as a
    // language; unkonwn for one the game has no texts in, or "C".
    static LanguageEnum FromLocale(std::string_view locale);
};

}  // namespace tabby
