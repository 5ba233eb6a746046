/*
 * Tests how the word filter finds words whose letters may stand apart, masks the span, trims text
 * and gets its list. The plain tests assign filterWords by hand and call Filter directly. The
 * fixture tests call Ready on modules in a scene and run the loop, because the list arrives some
 * frames later. In both, the return value tells whether a word was found and the text comes back
 * through result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ClientFixture.h"
#include "client/WordFilterModule.h"

namespace tabby {
namespace {

using Words = std::vector<std::string>;

TEST(WordFilterModuleTest, MasksTheSpanOfEveryWordFound) {
    struct Case {
        const char* name;
        Words words;
        const char* content;
        // Largest number of foreign characters allowed between two neighbouring letters of a word.
        // With 1, "AyBzC" matches "abc" and all five characters are masked; "a--b" has two in
        // between, so "ab" is not found.
        int deep;
        const char* replace;
        bool found;
        const char* result;
    };
    const Case cases[] = {
        {"spread letters", {"abc"}, "xAyBzC", 1, "*", true, "x*****"},
        {"adjacent only", {"abc"}, "xAyBzC", 0, "*", false, "xAyBzC"},
        {"twice, any case", {"cat"}, "a cat, a CAT", 0, "*", true, "a ***, a ***"},
        {"too far apart", {"ab"}, "a--b", 1, "*", false, "a--b"},
        {"every word", {"ab", "cd"}, "ab cd", 0, "#", true, "## ##"},
        {"characters, not bytes", {"傻逼"}, "你傻x逼", 1, "*", true, "你***"},
        {"empty lines skipped", {"", "abc"}, "abc", 0, "*", true, "***"},
        {"mask removed from word", {"a*b"}, "ab", 0, "*", true, "**"},
        {"mask of two characters", {"ab"}, "ab", 0, "<>", true, "<><>"},
        {"mask holds the word", {"a"}, "a", 0, "xa", true, "xa"},
        {"mask holds a letter", {"ab"}, "abab", 0, "a", true, "aaaa"},
        {"no words", {}, "abc", 0, "*", false, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordFilterModule filter;
        filter.filterWords = c.words;
        std::string result;
        // With checking only and trimming both off, result differs from the content only by masks,
        // and equals it when nothing is found.
        EXPECT_EQ(filter.Filter(c.content, result, c.deep, false, false, c.replace), c.found);
        EXPECT_EQ(result, c.result);
    }
}

TEST(WordFilterModuleTest, CheckOnlyAnswersAtTheFirstWordAndHandsBackTheTrimmedText) {
    WordFilterModule filter;
    filter.filterWords = Words{"abc", "x"};
    std::string result;
    // The ideographic space U+3000 is trimmed like the ASCII blanks. The text comes back unmasked
    // although "abc" and "x" both match.
    EXPECT_TRUE(filter.Filter(" \t xAyBzC\u3000\n", result, 1, true, true, "*"));
    EXPECT_EQ(result, "xAyBzC");
    // Detecting needs no mask.
    EXPECT_TRUE(filter.Filter("abc", result, 0, true, false, ""));
    EXPECT_FALSE(filter.Filter("a b", result, 0, true, false, ""));
}

TEST(WordFilterModuleTest, TrimOnlyWhenAskedEvenWithoutAList) {
    WordFilterModule filter;
    std::string result;
    // No list is set here, so nothing can be found, yet trimming still happens.
    EXPECT_FALSE(filter.Filter("  abc ", result, 0, false, true, "*"));
    EXPECT_EQ(result, "abc");
    filter.filterWords = Words{"abc"};
    EXPECT_TRUE(filter.Filter("  abc ", result, 0, false, false, "*"));
    EXPECT_EQ(result, "  *** ");
}

// The refusal comes before result is written, so the caller keeps its old text.
TEST(WordFilterModuleTest, MaskingWithAnEmptyTextIsRefused) {
    WordFilterModule filter;
    filter.filterWords = Words{"abc"};
    std::string result = "untouched";
    EXPECT_THROW(filter.Filter("abc", result, 0, false, false, ""), std::invalid_argument);
    EXPECT_EQ(result, "untouched");
}

// The word list arrives as a resource once the module is ready.
class WordFilterLoadTest : public ClientFixture {
protected:
    WordFilterModule* MakeModule() {
        return engine.CreateRoot("Filter")->AddComponent<WordFilterModule>();
    }
};

TEST_F(WordFilterLoadTest, ReadyLoadsOneWordPerLine) {
    WriteAsset("WordFilter.txt", "abc\r\n\r\nx y\r\nlast");
    WordFilterModule* filter = MakeModule();
    filter->Ready();
    runner.Run(3);
    ASSERT_TRUE(filter->filterWords.has_value());
    // The carriage returns are gone but the blank line stays as an empty entry; Filter skips such
    // entries.
    EXPECT_EQ(*filter->filterWords, (Words{"abc", "", "x y", "last"}));
}

TEST_F(WordFilterLoadTest, AMissingListFiltersNothing) {
    WordFilterModule* filter = MakeModule();
    filter->Ready();
    runner.Run(3);
    EXPECT_FALSE(filter->filterWords.has_value());
    std::string result;
    EXPECT_FALSE(filter->Filter(" abc ", result, 0, false, true, "*"));
    EXPECT_EQ(result, "abc");
}

// Both loads are pending when one module's node is destroyed. From then on its pointer must not be
// used, so only the survivor is examined.
TEST_F(WordFilterLoadTest, AListArrivingAfterTheModuleIsGoneIsDroppedForItAlone) {
    WriteAsset("WordFilter.txt", "abc");
    WordFilterModule* gone = MakeModule();
    WordFilterModule* kept = MakeModule();
    gone->Ready();
    kept->Ready();
    engine.Destroy(gone->GetNode());
    runner.Run(3);
    ASSERT_TRUE(kept->filterWords.has_value());
    EXPECT_EQ(*kept->filterWords, Words{"abc"});
}

TEST_F(WordFilterLoadTest, TheShippedListLoadsAndMasks) {
    unsetenv("TABBY_ASSETS_DIR");  // the shipped assets
    WordFilterModule* filter = MakeModule();
    filter->Ready();
    runner.Run(3);
    ASSERT_TRUE(filter->filterWords.has_value());
    // An empty list would let the loop below pass without checking a word.
    ASSERT_FALSE(filter->filterWords->empty());
    for (const std::string& word : *filter->filterWords) {
        EXPECT_FALSE(word.empty()) << "the shipped list has one word on each line";
        EXPECT_EQ(word.find_first_of("\r\n"), std::string::npos) << word;
    }
    std::string result;
    EXPECT_TRUE(filter->Filter("you bastard!", result, 0, false, false, "*"));
    EXPECT_EQ(result, "you *******!");
}

}  // namespace
}  // namespace tabby
