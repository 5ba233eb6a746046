/*
 * Checks text formatting with numbered items, and number parsing under different cultures, against
 * exact expected results. Formatting reads the current culture, which is shared state: one test
 * switches it and the fixture puts it back afterwards. Parsing goes through a culture looked up by
 * name and leaves the current one alone. Bad format texts are expected to throw, while bad numbers
 * give an empty result.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/text/Culture.h"
#include "engine/text/Format.h"

namespace tabby {
namespace {

class FormatTest : public ::testing::Test {
protected:
    // Resetting in the destructor also covers a test that ends early. Otherwise the German
    // separators set midway through one test could leak into the next.
    ~FormatTest() override { Culture::SetCurrent(""); }
};

TEST_F(FormatTest, ItemsAreReplacedByTheirArguments) {
    EXPECT_EQ(Format("{0}:{1}", 3, "x"), "3:x");
    EXPECT_EQ(Format("x{0}", 12), "x12");
    EXPECT_EQ(Format("{1}{0}!", "a", "b"), "ba!");
    EXPECT_EQ(Format("{0:00}", 5), "05");
    EXPECT_EQ(Format("{0:00}", 123), "123");
    // The precision counts digits and not the sign, so -7 with D3 becomes a minus and three
    // digits.
    EXPECT_EQ(Format("{0:D3}", -7), "-007");
    // A positive width pads on the left and a negative one on the right: 7 in width 4 gets three
    // spaces either way.
    EXPECT_EQ(Format("{0,4}|{0,-4}|", 7), "   7|7   |");
    // Doubled braces stand for literal ones. The text reads as "{{", "{0}", "}}" and gives "{",
    // "1", "}".
    EXPECT_EQ(Format("{{{0}}}", 1), "{1}");
    EXPECT_EQ(Format("{0} {1}", true, 2.5), "True 2.5");
    EXPECT_EQ(Format("非法的屏幕坐标{0}", "(1, 2)"), "非法的屏幕坐标(1, 2)");
}

TEST_F(FormatTest, NumbersFollowTheRules) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // The values are doubles, so 1234567 and 2 are converted before formatting. Plain "{0}" writes
    // 1e14 and 0.0001 out in full but turns to an exponent for 1e21 and 1e-5. A "#" drops a zero
    // that "0" would keep, hence ".5" beside "2.0".
    const Case cases[] = {
        {"{0}", 0.5, "0.5"},
        {"{0}", 1e21, "1E+21"},
        {"{0}", 1e14, "100000000000000"},
        {"{0}", 1e-5, "1E-05"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", -2.25, "-2.25"},
        {"{0:F2}", 3.14159, "3.14"},
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:0.0}", 2, "2.0"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:0.##}", 1.256, "1.26"},
        {"{0:#,##0}", 12345, "12,345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.format, c.value), c.text) << c.format << " " << c.value;
    }
    // A float must be written with float precision. Widened to double first, 0.1f would show as
    // 0.10000000149011612.
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0}", 3.0f), "3");
}

TEST_F(FormatTest, TheCurrentCultureShapesNumbers) {
    Culture::SetCurrent("fr-FR");
    EXPECT_EQ(Format("{0}", 0.5), "0,5");
    EXPECT_EQ(Format("{0:N2}", 1234.5), "1\u00A0234,50");
    Culture::SetCurrent("de-DE");
    EXPECT_EQ(Format("{0:N0}", 1234567), "1.234.567");
    Culture::SetCurrent("en-US");
    // 1234.25 is exact in binary, so this is a true tie, and it goes to the even digit 2 and not
    // up to 3.
    EXPECT_EQ(Format("{0:N1}", 1234.25), "1,234.2");
    EXPECT_THROW(Culture::SetCurrent("xx-XX"), std::invalid_argument);
}

TEST_F(FormatTest, MalformedTextsAndMissingArgumentsThrow) {
    // One argument is supplied, so index 0 exists and these texts fail on syntax alone: an
    // unclosed item, a stray closing brace, an index that is no number, a width left empty.
    for (const char* bad : {"{", "}", "{x}", "{0", "a}b", "{0,}"}) {
        EXPECT_THROW(Format(bad, 1), std::invalid_argument) << bad;
    }
    try {
        Format("{2}", 1);
        // Reached when nothing was thrown. Without it an accepted index would pass the test
        // silently.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Index (zero based) must be greater than or equal to zero and less than the "
                     "size of the "
                     "argument list.");
    }
}

TEST_F(FormatTest, CulturesReadTheirOwnNumbers) {
    struct Case {
        const char* culture;
        const char* text;
        double value;
    };
    // The same sign changes its role with the culture: in "1.234,5" the German dot groups and the
    // comma starts the fraction. The spaces around the en-US text are accepted.
    const Case cases[] = {
        {"fr-FR", "0,5", 0.5},        {"fr-FR", "1\u00A0234,5", 1234.5},
        {"de-DE", "1.234,5", 1234.5}, {"en-US", " 1,234.5 ", 1234.5},
        {"vi-VN", "-2,5", -2.5},      {"", "1e3", 1000},
    };
    for (const auto& c : cases) {
        auto value = Culture::Find(c.culture)->ParseDouble(c.text);
        // Stops before the dereference below, which needs a value.
        ASSERT_TRUE(value.has_value()) << c.culture << " " << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value);
    }
    EXPECT_FALSE(Culture::Find("en-US")->ParseDouble("1,5,").has_value());
    EXPECT_FALSE(Culture::Find("fr-FR")->ParseDouble("0.5").has_value());
    EXPECT_FALSE(Culture::Find("en-US")->ParseDouble("").has_value());
    // Group signs are allowed in whole numbers too, so the German dot is skipped. A fraction is
    // refused, not cut off.
    EXPECT_EQ(Culture::Find("de-DE")->ParseInt("-12.345"), -12345);
    EXPECT_FALSE(Culture::Find("de-DE")->ParseInt("1,5").has_value());
}

TEST_F(FormatTest, EveryLanguageCultureIsKnown) {
    for (const char* name : {"en-US", "zh-CN", "zh-TW", "fr-FR", "vi-VN", "ja-JP", "ko-KR", "de-DE",
                             "ru-RU", "pt-PT", "es-ES", "it-IT", "nl-NL", "th-TH"}) {
        EXPECT_NE(Culture::Find(name), nullptr) << name;
    }
}

// A text from a file cannot ask for gigabytes of padding or digits.
TEST_F(FormatTest, AlignmentsAndPrecisionsHaveABound) {
    EXPECT_EQ(Format("{0,1000}", 1).size(), 1000u);
    EXPECT_EQ(Format("{0,-1000}", 1).size(), 1000u);
    EXPECT_EQ(Format("{0:D99}", 1).size(), 99u);
    // One digit, the point and 99 decimals make 101 characters.
    EXPECT_EQ(Format("{0:F99}", 1.5).size(), 101u);
    struct Case {
        const char* format;
        const char* message;
    };
    // The width bound applies to the magnitude, so a large negative width fails like a positive
    // one. Precision ends at 99 and has its own message.
    const Case cases[] = {
        {"{0,1001}", "Input string was not in a correct format."},
        {"{0,-999999}", "Input string was not in a correct format."},
        {"{0:D100}", "Format specifier was invalid."},
        {"{0:F999999}", "Format specifier was invalid."},
        {"{0:N100}", "Format specifier was invalid."},
    };
    for (const Case& c : cases) {
        try {
            Format(c.format, 1);
            // Unlike FAIL, this records the failure and lets the remaining cases run.
            ADD_FAILURE() << c.format << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message) << c.format;
        }
    }
}

}  // namespace
}  // namespace tabby
