/*
 * Runs the localized texts from table file to finished string. Most tests write JSON tables into
 * the test's own assets folder, load them through LString and compare what LocalizedUtil returns,
 * often along with how many error lines the lookup or load logged. The language decides which
 * folder a table is read from, so it has to be set before the load. The dictionary is shared
 * through Ins() and keeps its texts until UnLoad, which a test calls itself when it loads the same
 * keys again. The last two tests check pure string helpers and need neither engine nor files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "json/JInvalidTypeException.h"
#include "json/JsonException.h"
#include "localization/LResources.h"
#include "localization/LString.h"
#include "localization/LocalizationFixture.h"
#include "localization/LocalizedDict.h"
#include "localization/LocalizedUtil.h"
#include "localization/OverrideFile.h"
#include "localization/ResManager.h"

namespace tabby {
namespace {

class LocalizedDictTest : public LocalizationFixture {
protected:
    // Runs after the base fixture has pointed the assets folder at the test's own, so a test only
    // has to write "en/..." files. The base destructor sets the language back.
    LocalizedDictTest() { Localization::Init(LanguageEnum::en); }
};

TEST_F(LocalizedDictTest, TablesLoadFromTheLanguagesFolder) {
    WriteAsset("en/ScriptText.json", R"({"need_more_gem": "Not enough gems"})");
    WriteAsset("fr/ScriptText.json", R"({"need_more_gem": "Pas assez de gemmes"})");
    LString::Load_ScriptText();
    EXPECT_EQ(LocalizedUtil::ToLocalized(LString::need_more_gem), "Not enough gems");
    // The French table holds the same key. Without the unload it would meet the English text and
    // count as a repeated key.
    LocalizedDict::Ins().UnLoad();
    Localization::Init(LanguageEnum::fr);
    LString::Load_ScriptText();
    EXPECT_EQ(LocalizedUtil::T(LString::need_more_gem), "Pas assez de gemmes");
}

TEST_F(LocalizedDictTest, WithoutALanguageTablesLoadFromTheRoot) {
    // Undoes the English set by the fixture. With this value no language folder is put before the
    // file name.
    Localization::Init(LanguageEnum::unkonwn);
    WriteAsset("ScriptText.json", R"({"pause": "Paused"})");
    LString::Load_ScriptText();
    EXPECT_EQ(LocalizedUtil::ToLocalized("pause"), "Paused");
}

TEST_F(LocalizedDictTest, AKeyInALaterTableTakesItsTextWithOneError) {
    WriteAsset("en/KeloText.json", R"({"share": "from Kelo", "free": "Free {0}"})");
    WriteAsset("en/ScriptText.json", R"({"pause": "Paused"})");
    WriteAsset("en/UIPrefabText.json", R"({"share": "from the prefabs"})");
    // UIPrefabText is loaded after KeloText, so its "share" wins, while "free", found only in the
    // earlier table, stays.
    LString::LoadTables();
    EXPECT_EQ(LocalizedUtil::ToLocalized("share"), "from the prefabs");
    EXPECT_EQ(LocalizedUtil::ToLocalized("free", "(x3)"), "Free (x3)");
    EXPECT_EQ(Logged("发现重复的key"), 1);
    // Count matches parts of a line, so this and the check above see the same single line; this
    // one also pins the key named in it.
    EXPECT_EQ(Logged("发现重复的keyshare,将替换该key对应的值"), 1);
}

TEST_F(LocalizedDictTest, TextsAreFormattedAndBrokenIntoLines) {
    WriteAsset("en/ScriptText.json",
               R"({"get_gem": "You got {0} gems!", "tip": "one$$$two", "two": "{1} and {0}",
                   "count": 12, "empty": ""})");
    LString::Load_ScriptText();
    // Arguments are picked by index and not by order, so "{1} and {0}" with a and b gives "b and
    // a". The number 12 in the table reads as the text "12".
    const std::vector<std::pair<std::string, std::string>> cases{
        {LocalizedUtil::ToLocalized("get_gem", 5), "You got 5 gems!"},
        {LocalizedUtil::ToLocalized("two", "a", "b"), "b and a"},
        {LocalizedUtil::ToLocalized("tip"), "one\r\ntwo"},
        // Without arguments the text is not a format: braces stay as they are.
        {LocalizedUtil::ToLocalized("get_gem"), "You got {0} gems!"},
        {LocalizedUtil::ToLocalized("count"), "12"},
    };
    for (const auto& [got, expected] : cases) {
        EXPECT_EQ(got, expected);
    }
}

TEST_F(LocalizedDictTest, AMissingOrEmptyTextReadsAsItsKeyWithAnErrorEachTime) {
    WriteAsset("en/ScriptText.json", R"({"empty": ""})");
    LString::Load_ScriptText();
    // Asked twice on purpose: the error is logged per lookup and not per key, hence the count of 2
    // below.
    EXPECT_EQ(LocalizedUtil::ToLocalized("no_such_key"), "no_such_key");
    EXPECT_EQ(LocalizedUtil::ToLocalized("no_such_key"), "no_such_key");
    // Arguments are not applied to a key.
    EXPECT_EQ(LocalizedUtil::ToLocalized("{0}_missing", 7), "{0}_missing");
    // The key is in the table, but an empty value is treated like a missing one.
    EXPECT_EQ(LocalizedUtil::ToLocalized("empty"), "empty");
    EXPECT_EQ(Logged("没有找到相应的本地化字符串:no_such_key"), 2);
    EXPECT_EQ(Logged("没有找到相应的本地化字符串:empty"), 1);
}

TEST_F(LocalizedDictTest, AMissingTableIsLoggedAndSkipped) {
    WriteAsset("en/UIPrefabText.json", R"({"level": "Level"})");
    // Two of the three tables are absent; each costs one log line, and the load still reaches
    // UIPrefabText.
    LString::LoadTables();
    EXPECT_EQ(LocalizedUtil::ToLocalized("level"), "Level");
    EXPECT_EQ(Logged("没有找到当前语言对应的资源KeloText"), 1);
    EXPECT_EQ(Logged("没有找到当前语言对应的资源ScriptText"), 1);
    LocalizedDict::Ins().UnLoad();
    EXPECT_EQ(LocalizedUtil::ToLocalized("level"), "level");
}

TEST_F(LocalizedDictTest, ATableThatIsNoObjectIsAnError) {
    // A list is valid JSON of the wrong kind, so the type check throws; the cut-off text below
    // already fails in the parser and throws the other exception.
    WriteAsset("en/ScriptText.json", R"(["level", "Level"])");
    EXPECT_THROW(LString::Load_ScriptText(), JInvalidTypeException);
    WriteAsset("en/KeloText.json", R"({"level": )");
    EXPECT_THROW(LString::Load_KeloText(), JsonException);
    // A table with no value at all is no object either.
    WriteAsset("en/UIPrefabText.json", "  // nothing here\n");
    EXPECT_THROW(LString::Load_UIPrefabText(), JInvalidTypeException);
}

TEST_F(LocalizedDictTest, AnOverrideTableThatIsNoObjectGivesWayToTheShippedOne) {
    WriteAsset("en/KeloText.json", R"({"share": "shipped"})");
    // The "/" of the resource path en/KeloText is written "_!_" in the file name. The entry inside
    // carries only the last part of the path, with its extension.
    const std::filesystem::path file = Paths::DataDir() / "Update" / "en_!_KeloText";
    const char* texts[] = {"", "   ", "  // only a comment\n", "[]", R"({"share": )"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Also clears the copy set aside in the round before; WriteOverrideFile makes the folder
        // again.
        std::filesystem::remove_all(file.parent_path());
        WriteOverrideFile(file, {{"KeloText.json", text}});
        // A new manager reads the folder afresh, as a new start does.
        Engine::Current().Destroy(ResManager::Ins()->GetNode());
        Engine::Current().Step(0.016f);
        // The log watch spans all rounds, so each round compares with the count it started from.
        int before = Logged("is unusable");
        // Drops "share" from the round before, which could otherwise satisfy the check without a
        // fresh load.
        LocalizedDict::Ins().UnLoad();
        LString::Load_KeloText();
        EXPECT_EQ(LocalizedUtil::ToLocalized("share"), "shipped");
        EXPECT_EQ(Logged("is unusable"), before + 1);
        // The unusable file no longer stands under its own name, so a later start does not meet it
        // again.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(LocalizedDictTest, ATextThatIsNoFormatForItsArgumentsShowsAsItStandsLoggedOnce) {
    std::string wide;
    // Each item asks for a width of 999999, so applying all 2000 would give about two billion
    // characters from a text of only 20000.
    for (int i = 0; i < 2000; ++i) {
        wide += "{0,999999}";
    }
    WriteAsset("en/ScriptText.json", R"({"stuck": "Stuck? Try the {1}!", "digits": "{0:D999999}",
                                         "open": "x{0", "wide": ")" +
                                         wide + R"("})");
    LString::Load_ScriptText();
    // The second round shows that the text keeps coming back unformatted while the log stays at
    // one line per text.
    for (int round = 0; round < 2; ++round) {
        // A single argument has index 0, so {1} points past the end.
        EXPECT_EQ(LocalizedUtil::ToLocalized("stuck", "bell"), "Stuck? Try the {1}!");
        EXPECT_EQ(LocalizedUtil::ToLocalized("digits", 5), "{0:D999999}");
        EXPECT_EQ(LocalizedUtil::ToLocalized("open", 5), "x{0");
        EXPECT_EQ(LocalizedUtil::ToLocalized("wide", 5), wide);
    }
    EXPECT_EQ(Logged("[LocalizedDict] The text of stuck is shown unformatted: Index (zero based)"),
              1);
    EXPECT_EQ(Logged("[LocalizedDict] The text of digits is shown unformatted"), 1);
    EXPECT_EQ(Logged("[LocalizedDict] The text of open is shown unformatted"), 1);
    EXPECT_EQ(Logged("[LocalizedDict] The text of wide is shown unformatted"), 1);
}

TEST_F(LocalizedDictTest, LanguageResourcesComeFromTheLanguagesFolder) {
    Localization::Init(LanguageEnum::kr);
    WriteAsset("kr/Notice.txt", "공지");
    // A decoy in the root: the Korean file has to be chosen over it.
    WriteAsset("Notice.txt", "notice");
    WriteAsset("StreamingAssets/kr/news.txt", "소식");
    auto notice = LResources::Load<TextAsset>("Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Text(), "공지");
    // For streaming assets the language folder lies below StreamingAssets, not above it.
    HttpResult news = LResources::LoadStreamingAsset("news.txt");
    EXPECT_TRUE(news.Ok()) << news.error;
    EXPECT_EQ(news.body, "소식");
    EXPECT_EQ(LResources::Load<TextAsset>("Missing"), nullptr);
}

TEST(LocalizedUtilTest, LineBreaksGoBothWays) {
    EXPECT_EQ(LocalizedUtil::RecoverNewLine("a$$$b$$$$$$c"), "a\r\nb\r\n\r\nc");
    // Only "\r\n" in this order is one break. The closing "\n\r" is two, so it becomes two marks,
    // six dollar signs.
    EXPECT_EQ(LocalizedUtil::ReplaceNewLine("a\r\nb\rc\nd\n\r"), "a$$$b$$$c$$$d$$$$$$");
    std::string text = "one$$$two";
    EXPECT_EQ(LocalizedUtil::ReplaceNewLine(LocalizedUtil::RecoverNewLine(text)), text);
}

TEST(LocalizedUtilTest, ChineseAndEnglishLettersAreFound) {
    // The Chinese range is tested at its edges: U+9FA5 still counts, U+9FA6 and U+4DFF do not.
    // Kana and Hangul count as neither, and "Ünïcödé" passes as English through its plain letters
    // n, c and d.
    const std::vector<std::tuple<std::string, bool, bool>> cases{
        {"猫", true, true},     {"abc", false, true},     {"123 !?", false, false},
        {"ねこ", false, false}, {"고양이", false, false}, {"Ünïcödé", false, true},
        {"\u9fa5", true, true}, {"\u9fa6", false, false}, {"\u4dff", false, false},
        {"", false, false},
    };
    for (const auto& [text, chinese, either] : cases) {
        EXPECT_EQ(LocalizedUtil::ContainChinese(text), chinese) << text;
        EXPECT_EQ(LocalizedUtil::ContainChineseOrEnglish(text), either) << text;
    }
}

}  // namespace
}  // namespace tabby
