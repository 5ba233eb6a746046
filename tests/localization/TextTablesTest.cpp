/*
 * Compares the shipped JSON text tables key by key after loading them from the assets directory.
 * Read turns one file into a sorted map, Placeholders reduces a text to its format slots, and
 * Where builds the path shown in failure messages. The first test goes through the tables of each
 * known language in both directions, so missing and surplus keys both show. The second turns the
 * English tables round, from key to tables, and holds them against the key list in LString.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Paths.h"
#include "json/JObject.h"
#include "localization/LString.h"
#include "localization/LanguageEnum.h"

namespace tabby {
namespace {

// The shipped text tables: every language has every key of the English tables,
// in the same table, with the same placeholders. A new English text fails here
// with one line per language that still lacks it.
class TextTablesTest : public ::testing::Test {
protected:
    static constexpr const char* TABLES[] = {"KeloText", "ScriptText", "UIPrefabText"};

    using Table = std::map<std::string, std::string>;

    static Table Read(LanguageEnum language, const std::string& table) {
        std::filesystem::path file =
            Paths::AssetsDir() / LanguageName(language) / (table + ".json");
        std::ifstream in(file);
        EXPECT_TRUE(in) << "missing table " << file;
        std::stringstream text;
        text << in.rdbuf();
        Table entries;
        auto members = JObject::Parse(text.str());
        for (const std::string& key : members->Keys()) {
            // A value that cannot be read as text becomes empty here, and the emptiness check of
            // the first test then reports it.
            entries[key] = members->At(key)->OptString("");
        }
        return entries;
    }

    // "{0}", "{1:N0}"...: what a translation has to keep, in any order.
    static std::multiset<std::string> Placeholders(const std::string& text) {
        // Matches a brace, at least one digit and whatever follows up to the closing brace:
        // "{1:N0}" is one match, "{name}" is none.
        static const std::regex PLACEHOLDER(R"(\{\d+[^}]*\})");
        // A multiset keeps repeats, so "{0} {0}" differs from "{0}", while the order in the
        // sentence does not count.
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), PLACEHOLDER);
             it != std::sregex_iterator(); ++it) {
            found.insert(it->str());
        }
        return found;
    }

    static std::string Where(LanguageEnum language, const std::string& table) {
        return "assets/" + std::string(LanguageName(language)) + "/" + table + ".json";
    }
};

TEST_F(TextTablesTest, EveryLanguageHasEveryEnglishText) {
    for (const char* table : TABLES) {
        Table english = Read(LanguageEnum::en, table);
        for (LanguageEnum language : KNOWN_LANGUAGES) {
            Table translated = Read(language, table);
            for (const auto& [key, text] : english) {
                auto it = translated.find(key);
                if (it == translated.end()) {
                    ADD_FAILURE() << Where(language, table) << " lacks \"" << key
                                  << "\" (English: \"" << text << "\")";
                    // The iterator is the end here, and the checks below dereference it.
                    continue;
                }
                EXPECT_FALSE(it->second.empty())
                    << Where(language, table) << " \"" << key << "\" is empty";
                EXPECT_EQ(Placeholders(it->second), Placeholders(text))
                    << Where(language, table) << " \"" << key << "\" needs the placeholders of \""
                    << text << "\"";
            }
            // The other direction finds keys that stayed in a translation after the English text
            // was removed or renamed.
            for (const auto& [key, text] : translated) {
                EXPECT_TRUE(english.contains(key)) << Where(language, table) << " has \"" << key
                                                   << "\", which no English text has";
            }
        }
    }
}

TEST_F(TextTablesTest, EveryKeyOfTheCodeHasOneEnglishText) {
    std::map<std::string, std::vector<std::string>> tablesOf;
    for (const char* table : TABLES) {
        for (const auto& [key, text] : Read(LanguageEnum::en, table)) {
            tablesOf[key].push_back(table);
        }
    }
    for (const char* key : LString::ALL) {
        EXPECT_TRUE(tablesOf.contains(key)) << "no English text for \"" << key << "\"";
    }
    // A key in two tables would take the later one's text with an error at every start.
    for (const auto& [key, tables] : tablesOf) {
        EXPECT_EQ(tables.size(), 1u) << "\"" << key << "\" is in more than one table";
    }
    // Pins the number of keys, so adding or removing one in LString means changing this number
    // too.
    EXPECT_EQ(LString::ALL.size(), 93u);
}

}  // namespace
}  // namespace tabby
