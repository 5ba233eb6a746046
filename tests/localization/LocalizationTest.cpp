/*
 * Follows a language from its detection to the settings that depend on it. Names, enum values and
 * locale strings are turned into languages, and the system language is taken from a streaming
 * asset first and from environment variables after that. Setting a language is then checked
 * through culture, JSON separators, fonts, asset folder and change listeners. The environment
 * belongs to the whole process, so the tests of the system language clear the locale variables
 * first and restore them at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/Culture.h"
#include "engine/ui/Text.h"
#include "json/JsonCulture.h"
#include "localization/LanguageEnum.h"
#include "localization/Localization.h"
#include "localization/LocalizationFixture.h"

namespace tabby {
namespace {

// Case and surrounding whitespace are ignored, and an enumerator's decimal value works like its
// name, so "5000" and "Jp" both give jp. A near miss such as "english" or "ja" gives no value at
// all, which is a different result from unkonwn, the valid reading of "0".
TEST(LanguageEnumTest, NamesAndValuesParseInAnyCase) {
    const std::vector<std::pair<std::string, std::optional<LanguageEnum>>> cases{
        {"EN", LanguageEnum::en},
        {"en", LanguageEnum::en},
        {"ZHT", LanguageEnum::zht},
        {"Jp", LanguageEnum::jp},
        {"5000", LanguageEnum::jp},
        {" fr\r\n", LanguageEnum::fr},
        {"unkonwn", LanguageEnum::unkonwn},
        {"0", LanguageEnum::unkonwn},
        {"english", std::nullopt},
        {"ja", std::nullopt},
        {"5001", std::nullopt},
        {"", std::nullopt},
        {"en fr", std::nullopt},
    };
    for (const auto& [text, language] : cases) {
        EXPECT_EQ(ParseLanguage(text), language) << "'" << text << "'";
    }
    for (LanguageEnum language : KNOWN_LANGUAGES) {
        EXPECT_EQ(ParseLanguage(LanguageName(language)), language);
    }
}

TEST(LocalizationTest, LocalesOfTheEnvironmentNameTheirLanguage) {
    // For Chinese the region or script decides: zh_CN and plain zh give zh, while TW, HK and Hant
    // give zht. In the other rows the language part is enough, and suffixes such as ".UTF-8" or
    // "@euro" change nothing. Unsupported languages, C, POSIX and an empty locale give unkonwn.
    const std::vector<std::pair<std::string, LanguageEnum>> cases{
        {"fr_FR.UTF-8", LanguageEnum::fr},  {"zh_CN.UTF-8", LanguageEnum::zh},
        {"zh", LanguageEnum::zh},           {"zh_TW", LanguageEnum::zht},
        {"zh_HK.UTF-8", LanguageEnum::zht}, {"zh-Hant", LanguageEnum::zht},
        {"ja_JP.UTF-8", LanguageEnum::jp},  {"ko_KR", LanguageEnum::kr},
        {"pt_BR", LanguageEnum::pt},        {"en_GB.UTF-8", LanguageEnum::en},
        {"de_AT@euro", LanguageEnum::de},   {"th_TH", LanguageEnum::th},
        {"vi", LanguageEnum::vi},           {"sv_SE.UTF-8", LanguageEnum::unkonwn},
        {"C", LanguageEnum::unkonwn},       {"POSIX", LanguageEnum::unkonwn},
        {"", LanguageEnum::unkonwn},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(Localization::FromLocale(locale), language) << locale;
    }
}

// The environment of one test, put back afterwards.
class SystemLangTest : public LocalizationFixture {
protected:
    // Each value is copied into a string before unsetenv, since the pointer from getenv may not
    // stay valid once the environment changes. A variable that was not set is not recorded, so it
    // ends up unset again.
    SystemLangTest() {
        for (const char* variable : VARIABLES) {
            if (const char* value = std::getenv(variable)) {
                _saved.emplace_back(variable, value);
            }
            unsetenv(variable);
        }
    }
    // All four are cleared before the saved ones return, because a test may have set a variable
    // that did not exist before it.
    ~SystemLangTest() override {
        for (const char* variable : VARIABLES) {
            unsetenv(variable);
        }
        for (const auto& [variable, value] : _saved) {
            setenv(variable.c_str(), value.c_str(), 1);
        }
    }

    // One of these left over from the shell that runs the tests could outrank the LANG a test
    // sets, so the whole group is cleared.
    static constexpr const char* VARIABLES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::vector<std::pair<std::string, std::string>> _saved;
};

// The variables are added from the weakest to the strongest, so each new answer shows that the
// latest one outranks those already set.
TEST_F(SystemLangTest, TheFirstLocaleTheEnvironmentSetsDecides) {
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::de);
    setenv("LC_MESSAGES", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::ru);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::jp);
    // LANGUAGE lists the preferred languages first.
    setenv("LANGUAGE", "zh_TW:en", 1);
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::zht);
    // An empty LANGUAGE counts as unset and LC_ALL decides again. The Japanese locale is therefore
    // logged twice: once before LANGUAGE was set and once here.
    setenv("LANGUAGE", "", 1);
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::jp);
    EXPECT_EQ(Logged("没有找到StreamingAsset中的语言,使用系统语言:ja_JP.UTF-8 => jp"), 2);
}

TEST_F(SystemLangTest, TheStreamingAssetNamesTheLanguageBeforeTheSystem) {
    setenv("LANG", "de_DE.UTF-8", 1);
    WriteAsset("StreamingAssets/language.txt", "Kr\n");
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::kr);
    // The file's text is logged untrimmed, so the line break after "Kr" is part of the expected
    // message although parsing ignores it.
    EXPECT_EQ(Logged("使用StreamingAsset中的语言:Kr\n => kr"), 1);
}

TEST_F(SystemLangTest, AStreamingAssetThatNamesNoLanguageLeavesItToTheSystem) {
    setenv("LANG", "it_IT.UTF-8", 1);
    WriteAsset("StreamingAssets/language.txt", "klingon");
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::it);
    EXPECT_EQ(Logged("language.txt names no language"), 1);
}

TEST_F(LocalizationFixture, SettingTheLanguageSetsCultureFontsAndFolder) {
    std::vector<std::pair<LanguageEnum, LanguageEnum>> changes;
    auto token = Localization::OnLanguageChanged().Add(
        [&](LanguageEnum from, LanguageEnum to) { changes.emplace_back(from, to); });
    Localization::Init(LanguageEnum::fr);
    EXPECT_EQ(Localization::Language(), LanguageEnum::fr);
    EXPECT_EQ(Culture::Current().name, "fr-FR");
    // Numbers in JSON follow the culture: fr-FR brings a decimal comma, and the change to zh-TW
    // below brings the point back.
    EXPECT_EQ(JsonCulture::Current().decimalSeparator, ",");
    EXPECT_EQ(Text::Language(), "fr");
    EXPECT_EQ(Localization::ConvertAssetPath("ScriptText"), "fr/ScriptText");

    Localization::Init(LanguageEnum::zht);
    EXPECT_EQ(Culture::Current().name, "zh-TW");
    EXPECT_EQ(JsonCulture::Current().decimalSeparator, ".");
    EXPECT_EQ(Text::Language(), "zht");

    // No language: the root folder and the fallback culture; English fonts.
    Localization::Init(LanguageEnum::unkonwn);
    EXPECT_EQ(Culture::Current().name, "en-US");
    EXPECT_EQ(Localization::CurrentPath(), "");
    EXPECT_EQ(Text::Language(), "en");
    // The listener writes to a local vector, and the fixture's destructor sets the language once
    // more after that vector is gone, so it has to be removed here.
    Localization::OnLanguageChanged().Remove(token);

    // Each pair starts with the language the one before it ended with. The first starts at
    // unkonwn, the state the fixture's destructor restores after a test.
    const std::vector<std::pair<LanguageEnum, LanguageEnum>> expected{
        {LanguageEnum::unkonwn, LanguageEnum::fr},
        {LanguageEnum::fr, LanguageEnum::zht},
        {LanguageEnum::zht, LanguageEnum::unkonwn}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(Logged("设置语言:fr"), 1);
}

TEST(LocalizationPathsTest, EveryLanguageHasAFolderAndACulture) {
    for (LanguageEnum language : KNOWN_LANGUAGES) {
        EXPECT_EQ(Localization::LanguagePath().at(language),
                  std::string(LanguageName(language)) + "/");
        EXPECT_NE(Culture::Find(Localization::CultureInfos().at(language)), nullptr)
            << LanguageName(language);
    }
    // The en-US culture seen when no language is set is thus a fallback, not an entry of this map.
    EXPECT_EQ(Localization::CultureInfos().count(LanguageEnum::unkonwn), 0u);
}

}  // namespace
}  // namespace tabby
