/*
 * Runs a table of marked-up strings through RichText::Parse with 40 as the base size and compares
 * the resulting runs, each made of a piece of text, its size and its colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/text/RichText.h"

namespace tabby {
namespace {

TEST(RichTextTest, SizeAndColourTagsSplitTheTextIntoRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Color red = Color::Hex(0xff0000);
    // A closing tag brings back the size that held before its opening tag, so c returns to 40
    // after b at 60; a tag left open holds to the end of the text.
    const std::vector<Case> cases{
        {"plain", {{"plain", 40, {}}}},
        {"a<size=60>b</size>c", {{"a", 40, {}}, {"b", 60, {}}, {"c", 40, {}}}},
        {"<color=#ff0000>x<size=20>y</size></color>", {{"x", 40, red}, {"y", 20, red}}},
        {"<size=abc>x", {{"<size=abc>x", 40, {}}}},  // not a tag: shown as written
        {"1 < 2 </size>", {{"1 < 2 </size>", 40, {}}}},
        {"<size=50>open", {{"open", 50, {}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichText::Parse(c.text, 40), c.runs) << c.text;
    }
}

}  // namespace
}  // namespace tabby
